/** The inbox's two ways of telling time: a message's clock time, and a thread's last activity. */

const DAY_MS = 86_400_000;
/** Below this many days a thread shows its weekday; from it on, its month and day. */
const WEEKDAY_DAYS = 7;

/** The clock time on the 12-hour clock, "9:05 AM"; empty for a time that cannot be read. */
export function messageTime(timestamp: string): string {
  const at = new Date(timestamp);
  if (Number.isNaN(at.getTime())) return '';
  const hour = at.getHours() % 12 || 12;
  const minutes = String(at.getMinutes()).padStart(2, '0');
  return `${hour}:${minutes} ${at.getHours() < 12 ? 'AM' : 'PM'}`;
}

/**
 * A thread's last message in the list, by whole 24-hour periods since it: the clock time within
 * the first, "Yesterday" in the second, the short weekday within a week, else month and day.
 */
export function threadTime(timestamp: string | null | undefined, now: Date = new Date(), locale = 'en-US'): string {
  if (!timestamp) return '';
  const at = new Date(timestamp);
  const elapsed = now.getTime() - at.getTime();
  if (Number.isNaN(elapsed)) return '';
  const days = Math.floor(elapsed / DAY_MS);
  if (days <= 0) return messageTime(timestamp);
  if (days === 1) return 'Yesterday';
  if (days < WEEKDAY_DAYS) return at.toLocaleDateString(locale, { weekday: 'short' });
  return at.toLocaleDateString(locale, { month: 'short', day: 'numeric' });
}
