/** Days a stored referral stays valid when the community gives no lifetime of its own. */
export const DEFAULT_REFERRAL_DAYS = 30;
const DAY_MS = 24 * 60 * 60 * 1000;

/** Local storage as the storage service offers it. */
interface ReferralStore {
  get(key: string): string | null;
  remove(key: string): void;
}

function key(slug: string): string {
  return `ref_${slug}`;
}

/**
 * The referral code stored for a community's slug, or null. A code older than the community's
 * referral lifetime is removed and not used; an unreadable entry is ignored. Never fails.
 */
export function storedReferral(
  storage: ReferralStore,
  slug: string,
  lifetimeDays: number | null | undefined,
  now = Date.now(),
): string | null {
  try {
    const entry = JSON.parse(storage.get(key(slug)) ?? 'null') as { code?: unknown; ts?: unknown } | null;
    if (!entry || typeof entry.code !== 'string' || !entry.code || typeof entry.ts !== 'number') return null;
    const days = lifetimeDays && lifetimeDays > 0 ? lifetimeDays : DEFAULT_REFERRAL_DAYS;
    if (now - entry.ts > days * DAY_MS) {
      storage.remove(key(slug));
      return null;
    }
    return entry.code;
  } catch {
    return null;
  }
}

/** A join that used the code has credited the referrer; the entry is done. */
export function forgetReferral(storage: ReferralStore, slug: string): void {
  try {
    storage.remove(key(slug));
  } catch {
    // Nothing to do: a left-over code only credits the same referrer again.
  }
}
