import { ApplicationRef, inject, provideAppInitializer } from '@angular/core';
import { first } from 'rxjs';
import { settings } from '../settings/settings';
import { detectPlatform } from '../platform/platform';

/** The offline worker the release build writes beside index.html. */
export const SERVICE_WORKER_SCRIPT = 'ngsw-worker.js';
/** Longest wait for the application to settle before the worker is registered anyway. */
export const SERVICE_WORKER_REGISTRATION_DELAY_MS = 30_000;

/**
 * Registers the offline worker of the public web site once the application is stable, or after
 * the delay, whichever comes first. The desktop host serves its own files and the mobile shell
 * bundles them, so neither gets a worker; nor does a development build.
 */
export function provideServiceWorkerRegistration() {
  return provideAppInitializer(() => {
    const workers = typeof navigator === 'undefined' ? undefined : navigator.serviceWorker;
    if (!settings.production || detectPlatform() !== 'browser' || !workers) return;
    const appRef = inject(ApplicationRef);
    let registered = false;
    const register = () => {
      if (registered) return;
      registered = true;
      workers.register(SERVICE_WORKER_SCRIPT).catch((error: unknown) => console.error('[App]', error));
    };
    appRef.isStable.pipe(first((stable) => stable)).subscribe(register);
    setTimeout(register, SERVICE_WORKER_REGISTRATION_DELAY_MS);
  });
}
