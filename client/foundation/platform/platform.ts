import { HOST_MARKER } from '../desktop-bridge/host-channel';

/** Where the client runs; decides reporting, guards and the host bridge. */
export type Platform = 'mobile' | 'desktop' | 'browser';

interface MobileShellGlobal {
  readonly Capacitor?: { readonly isNativePlatform?: () => boolean };
}

/** Tells the three platforms apart, testing the mobile shell first as the start-up order requires. */
export function detectPlatform(target: object | undefined = globalThis.window): Platform {
  if (!target) return 'browser';
  try {
    if ((target as MobileShellGlobal).Capacitor?.isNativePlatform?.() === true) return 'mobile';
  } catch {
    // A broken shell object is no shell at all.
  }
  return HOST_MARKER in target ? 'desktop' : 'browser';
}
