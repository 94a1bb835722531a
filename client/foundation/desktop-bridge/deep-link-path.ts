/**
 * Turns a deep-link URL into a client path: http(s) links keep only their path and query, and
 * the product's own scheme puts its host in front ("cloverhub://app/x" gives "/app/x").
 * Returns null when nothing usable is left.
 */
export function deepLinkPath(url: string): string | null {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    const separator = url.indexOf('://');
    return separator >= 0 ? '/' + url.slice(separator + 3) : null;
  }
  if (parsed.protocol === 'https:' || parsed.protocol === 'http:') return parsed.pathname + parsed.search;
  return '/' + parsed.host + parsed.pathname + parsed.search;
}
