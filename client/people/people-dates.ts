/** How the account and profile pages write dates, in the viewer's local time. */

const DAY_MS = 24 * 60 * 60 * 1000;

function parsed(iso: string | null | undefined): Date | null {
  if (!iso) return null;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Whole calendar days from `date` to `now`: yesterday evening is 1 even if fewer than 24 hours ago. */
function calendarDays(date: Date, now: Date): number {
  const day = (value: Date) => new Date(value.getFullYear(), value.getMonth(), value.getDate()).getTime();
  // Rounded, because a day across a daylight-saving change is an hour longer or shorter.
  return Math.round((day(now) - day(date)) / DAY_MS);
}

function monthDay(date: Date): string {
  return date.toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
}

/** The day a session was last used: "Today", "Yesterday", "3 days ago", else the locale date; "Unknown" without one. */
export function lastActiveDay(iso: string | null | undefined, now = new Date()): string {
  const date = parsed(iso);
  if (!date) return 'Unknown';
  const days = calendarDays(date, now);
  if (days <= 0) return 'Today';
  if (days === 1) return 'Yesterday';
  if (days < 7) return `${days} days ago`;
  return date.toLocaleDateString();
}

/** The day of a block: "today", "yesterday", "3d ago", else "Mar 5". */
export function blockedDay(iso: string | null | undefined, now = new Date()): string {
  const date = parsed(iso);
  if (!date) return '';
  const days = calendarDays(date, now);
  if (days <= 0) return 'today';
  if (days === 1) return 'yesterday';
  return days < 7 ? `${days}d ago` : monthDay(date);
}

/** The age of a status post on a profile: days, then weeks up to 29 days, then "Mar 5" without a year. */
export function profilePostAge(iso: string | null | undefined, now = new Date()): string {
  const date = parsed(iso);
  if (!date) return '';
  const days = calendarDays(date, now);
  if (days <= 0) return 'Today';
  if (days === 1) return 'Yesterday';
  if (days < 7) return `${days}d ago`;
  if (days < 30) return `${Math.floor(days / 7)}w ago`;
  return monthDay(date);
}

/** "Joined March 2024"; empty without a date. */
export function joinedText(iso: string | null | undefined): string {
  const date = parsed(iso);
  return date ? `Joined ${date.toLocaleDateString('en-US', { month: 'long', year: 'numeric' })}` : '';
}
