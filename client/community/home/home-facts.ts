import { formatMemberCount } from '../presentation/community-look';

/** A community younger than this many months shows no creation date: it would only say "new". */
const CREATED_SHOWN_AFTER_MONTHS = 6;
const RISING_STAR_BELOW = 25;

/** The creation month and year ("March 2024") once the community is six months old, else null. */
export function createdLabel(createdAt: string | null | undefined, now = new Date()): string | null {
  if (!createdAt) return null;
  const created = new Date(createdAt);
  if (Number.isNaN(created.getTime())) return null;
  const shownFrom = new Date(created);
  shownFrom.setMonth(shownFrom.getMonth() + CREATED_SHOWN_AFTER_MONTHS);
  if (shownFrom > now) return null;
  return created.toLocaleDateString('en-US', { month: 'long', year: 'numeric' });
}

/** The member statistic: a young community is a rising star, a larger one shows its count. */
export function memberStatistic(count: number | null | undefined): {
  readonly risingStar: boolean;
  readonly value: string;
} {
  const members = count ?? 0;
  return members < RISING_STAR_BELOW
    ? { risingStar: true, value: 'Rising Star' }
    : { risingStar: false, value: formatMemberCount(members) };
}
