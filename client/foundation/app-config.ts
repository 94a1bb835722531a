import {
  ApplicationConfig,
  ErrorHandler,
  inject,
  provideAppInitializer,
  provideBrowserGlobalErrorListeners,
} from '@angular/core';
import { provideHttpClient, withInterceptors, withXhr } from '@angular/common/http';
import { provideRouter, withComponentInputBinding } from '@angular/router';
import { appRoutes } from './app-routes';
import { authInterceptor } from './http/auth-interceptor';
import { provideApi } from './http/provide-api';
import { ErrorReportingHandler } from './error-reporting/error-reporting-handler';
import { StorageService } from './storage/storage-service';
import { AuthService } from './session/auth-service';
import { CustomDomainService } from './custom-domain/custom-domain-service';
import { provideServiceWorkerRegistration } from './app-root/service-worker-registration';

export const appConfig: ApplicationConfig = {
  providers: [
    provideBrowserGlobalErrorListeners(),
    provideRouter(appRoutes, withComponentInputBinding()),
    // XMLHttpRequest, unlike fetch, reports upload progress, which the chat and podcast uploads show.
    provideHttpClient(withXhr(), withInterceptors([authInterceptor])),
    provideApi(),
    { provide: ErrorHandler, useClass: ErrorReportingHandler },
    provideServiceWorkerRegistration(),
    // Both are awaited before the first route is resolved, so guards see the restored session
    // and the custom-domain decision.
    provideAppInitializer(async () => {
      const storage = inject(StorageService);
      const auth = inject(AuthService);
      await storage.init();
      auth.reloadUser();
    }),
    provideAppInitializer(() => inject(CustomDomainService).detect()),
  ],
};
