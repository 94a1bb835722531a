import { bootstrapApplication } from '@angular/platform-browser';
import { appConfig } from './foundation/app-config';
import { AppRoot } from './foundation/app-root/app-root';
import { sharedErrorReporter } from './foundation/error-reporting/error-reporter';
import { captureReferral } from './foundation/referral/capture-referral';

void sharedErrorReporter.start();
try {
  captureReferral(window.location, window.localStorage);
} catch {
  // Storage can be unreachable; start-up goes on without the referral.
}

bootstrapApplication(AppRoot, appConfig).catch((error: unknown) => console.error('[App]', error));
