/**
 * Remembers a referral code from an address like "/c/my-club?ref=CODE" under "ref_my-club",
 * so that joining the community later can credit the referrer. Never fails.
 */
export function captureReferral(
  location: Pick<Location, 'pathname' | 'search'>,
  storage: Storage,
  now = Date.now(),
): void {
  try {
    const code = new URLSearchParams(location.search).get('ref');
    const slug = /^\/c\/([^/]+)/.exec(location.pathname)?.[1];
    if (!code || !slug) return;
    storage.setItem(`ref_${decodeURIComponent(slug)}`, JSON.stringify({ code, ts: now }));
  } catch {
    // Storage may be unavailable; the visitor simply joins without a referral.
  }
}
