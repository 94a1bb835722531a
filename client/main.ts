import { bootstrapApplication } from '@angular/platform-browser';
import { appConfig } from './foundation/app-config';
import { AppRoot } from './foundation/app-root/app-root';

bootstrapApplication(AppRoot, appConfig).catch((error: unknown) => console.error('[App]', error));
