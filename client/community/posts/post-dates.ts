/** How dates are written under posts and comments, in the viewer's local time. */

const DAY_MS = 24 * 60 * 60 * 1000;
/** Days below which an age is written as a number of days. */
const DAYS_WRITTEN_OUT = 7;
/** Days below which a feed card's age is written as a number of weeks. */
const WEEKS_WRITTEN_OUT = 30;

function parsed(iso: string | null | undefined): Date | null {
  if (!iso) return null;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Whole calendar days from `date` to `now`; negative for a later day. */
function calendarDays(date: Date, now: Date): number {
  const day = (value: Date) => new Date(value.getFullYear(), value.getMonth(), value.getDate()).getTime();
  // Rounded, because a day across a daylight-saving change is an hour longer or shorter.
  return Math.round((day(now) - day(date)) / DAY_MS);
}

function monthDay(date: Date, withYear: boolean): string {
  return date.toLocaleDateString('en-US', { month: 'short', day: 'numeric', ...(withYear ? { year: 'numeric' } : {}) });
}

/** "Mar 5, 2024"; empty for no date. */
export function shortDate(iso: string | null | undefined): string {
  const date = parsed(iso);
  return date ? monthDay(date, true) : '';
}

/** The age of a comment on a community post: "Just now" for a later day, "Today", "Yesterday", "3d ago", else the date. */
export function commentAge(iso: string | null | undefined, now = new Date()): string {
  const date = parsed(iso);
  if (!date) return '';
  const days = calendarDays(date, now);
  if (days < 0) return 'Just now';
  return recentAge(days) ?? monthDay(date, true);
}

/** The age of a status post or its comment: "Today" also for a later day, else as for comments but with the year only when it differs. */
export function statusAge(iso: string | null | undefined, now = new Date()): string {
  const date = parsed(iso);
  if (!date) return '';
  return recentAge(Math.max(0, calendarDays(date, now))) ?? monthDay(date, date.getFullYear() !== now.getFullYear());
}

/** The age of a feed card or its comment: as for status posts, with "2w ago" from 7 to 29 days. */
export function feedAge(iso: string | null | undefined, now = new Date()): string {
  const date = parsed(iso);
  if (!date) return '';
  const days = Math.max(0, calendarDays(date, now));
  if (days >= DAYS_WRITTEN_OUT && days < WEEKS_WRITTEN_OUT) return `${Math.floor(days / 7)}w ago`;
  return recentAge(days) ?? monthDay(date, date.getFullYear() !== now.getFullYear());
}

function recentAge(days: number): string | null {
  if (days === 0) return 'Today';
  if (days === 1) return 'Yesterday';
  return days < DAYS_WRITTEN_OUT ? `${days}d ago` : null;
}
