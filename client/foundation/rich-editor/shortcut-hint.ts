/** What the browser tells about the system it runs on. */
export interface NavigatorInfo {
  readonly platform?: string;
  readonly userAgent?: string;
  readonly userAgentData?: { readonly platform?: string };
}

const APPLE = /mac|iphone|ipad|ipod/i;

/** The system is Apple's, where the command key is ⌘ rather than Ctrl. */
export function isApplePlatform(info: NavigatorInfo | undefined = globalThis.navigator): boolean {
  const platform = info?.userAgentData?.platform || info?.platform || '';
  return APPLE.test(platform) || APPLE.test(info?.userAgent ?? '');
}

/** A tooltip with the key that does the same: "Bold (⌘B)" on Apple systems, "Bold (Ctrl+B)" elsewhere. */
export function withShortcut(label: string, key: string | undefined, apple: boolean): string {
  return key ? `${label} (${apple ? '⌘' : 'Ctrl+'}${key})` : label;
}
