import { isPlatformBrowser } from '@angular/common';
import { DestroyRef, PLATFORM_ID, inject } from '@angular/core';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { UpdateAnnouncement } from './update-announcement';

/** Wait after the root view appears before the first check, so start-up comes first. */
export const FIRST_UPDATE_CHECK_DELAY_MS = 5_000;
/** Time between later checks. */
export const UPDATE_CHECK_INTERVAL_MS = 3_600_000;

/**
 * Schedules the host update checks for the life of the calling view (the root view): the
 * first after a short delay, then hourly. Only in a browser environment inside the desktop
 * host. Call in an injection context.
 */
export function startUpdateChecks(): void {
  const bridge = inject(DesktopBridgeService);
  if (!isPlatformBrowser(inject(PLATFORM_ID)) || !bridge.isDesktopHost) return;
  const announcement = inject(UpdateAnnouncement);
  const check = () => void announcement.check();
  let hourly: ReturnType<typeof setInterval> | undefined;
  const first = setTimeout(() => {
    check();
    hourly = setInterval(check, UPDATE_CHECK_INTERVAL_MS);
  }, FIRST_UPDATE_CHECK_DELAY_MS);
  inject(DestroyRef).onDestroy(() => {
    clearTimeout(first);
    clearInterval(hourly);
  });
}
