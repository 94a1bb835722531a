/** Path prefixes a deep link may open; an entry ending in "/" matches anything below it. */
const DEEP_LINK_ENTRIES = [
  '/app',
  '/c/',
  '/u/',
  '/user/',
  '/login',
  '/register',
  '/verify-email',
  '/reset-password',
  '/unsubscribe',
  '/master-admin',
  '/blog',
  '/links',
] as const;

// An address that could leave the client: scheme-relative, carrying a scheme, or using a
// backslash that some parsers read as a slash.
function looksAbsolute(address: string): boolean {
  return address.startsWith('//') || address.includes('://') || address.includes('\\');
}

function matchesEntry(path: string, entry: string): boolean {
  if (path === entry) return true;
  if (entry.endsWith('/')) return path.startsWith(entry);
  return path.startsWith(entry + '/') || path.startsWith(entry + '?');
}

/** True when an address may be used as the target after sign-in: it stays inside "/app". */
export function isSafeReturnUrl(address: unknown): address is string {
  if (typeof address !== 'string' || address === '' || looksAbsolute(address)) return false;
  return matchesEntry(address, '/app');
}

/** True when a path from a deep link may be opened by the client. */
export function isAllowedDeepLinkPath(path: unknown): path is string {
  if (typeof path !== 'string' || !path.startsWith('/') || looksAbsolute(path)) return false;
  return DEEP_LINK_ENTRIES.some((entry) => matchesEntry(path, entry));
}
