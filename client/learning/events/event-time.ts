/**
 * How an event's start is read and written. Every rule takes the viewer's time zone as an
 * optional last argument: left out, it is the zone of the machine, which is what the pages
 * use; the tests name zones to pin down day and month edges.
 */

const MINUTE_MS = 60 * 1000;
const HOUR_MS = 60 * MINUTE_MS;
const DAY_MS = 24 * HOUR_MS;
/** Countdowns from this many days on are written in months of 30 days. */
const DAYS_PER_MONTH = 30;

export const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;
export const WEEKDAY_NAMES = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'] as const;

/** A calendar day: month from 0 (January) to 11. */
export interface CalendarDay {
  readonly year: number;
  readonly month: number;
  readonly day: number;
}

/** An instant as the viewer's wall clock shows it. */
export interface WallClock extends CalendarDay {
  /** 0 for Sunday. */
  readonly weekday: number;
  /** 0 to 23. */
  readonly hour: number;
  readonly minute: number;
}

const clocks = new Map<string, Intl.DateTimeFormat>();

function clockIn(timeZone: string | undefined): Intl.DateTimeFormat {
  const key = timeZone ?? '';
  let clock = clocks.get(key);
  if (!clock) {
    clock = new Intl.DateTimeFormat('en-US', {
      timeZone,
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      weekday: 'short',
      hour: 'numeric',
      minute: 'numeric',
      hourCycle: 'h23',
    });
    clocks.set(key, clock);
  }
  return clock;
}

const SHORT_WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

/** The wall-clock reading of an instant in a time zone. */
export function wallClock(instant: Date, timeZone?: string): WallClock {
  const parts: Record<string, string> = {};
  for (const part of clockIn(timeZone).formatToParts(instant)) parts[part.type] = part.value;
  return {
    year: Number(parts['year']),
    month: Number(parts['month']) - 1,
    day: Number(parts['day']),
    weekday: SHORT_WEEKDAYS.indexOf(parts['weekday'] ?? ''),
    // Some engines write midnight as 24 even in the 0-to-23 cycle.
    hour: Number(parts['hour']) % 24,
    minute: Number(parts['minute']),
  };
}

/** The instant of a stored start; null when it is missing or unreadable. */
export function startOf(iso: string | null | undefined): Date | null {
  if (!iso) return null;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Whole calendar days from one day to another; negative when `to` is earlier. */
function daysBetween(from: CalendarDay, to: CalendarDay): number {
  return Math.round((Date.UTC(to.year, to.month, to.day) - Date.UTC(from.year, from.month, from.day)) / DAY_MS);
}

export function sameDay(a: CalendarDay, b: CalendarDay): boolean {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

export function shortMonth(month: number): string {
  return MONTH_NAMES[month]!.slice(0, 3);
}

/** "7:00 PM". */
export function clockTime(clock: WallClock): string {
  const hour = clock.hour % 12 || 12;
  return `${hour}:${String(clock.minute).padStart(2, '0')} ${clock.hour < 12 ? 'AM' : 'PM'}`;
}

/** A card's line: "Thu, Mar 5, 2025 at 7:00 PM". */
export function cardDateLine(clock: WallClock): string {
  const weekday = WEEKDAY_NAMES[clock.weekday]!.slice(0, 3);
  return `${weekday}, ${shortMonth(clock.month)} ${clock.day}, ${clock.year} at ${clockTime(clock)}`;
}

/** The event page's line: "Thursday, March 5, 2025 at 7:00 PM". */
export function fullDateLine(clock: WallClock): string {
  return `${WEEKDAY_NAMES[clock.weekday]}, ${MONTH_NAMES[clock.month]} ${clock.day}, ${clock.year} at ${clockTime(clock)}`;
}

/** The event page's date card: "Thursday, MAR 5, 2025". */
export function detailDate(clock: WallClock): string {
  return `${WEEKDAY_NAMES[clock.weekday]}, ${shortMonth(clock.month).toUpperCase()} ${clock.day}, ${clock.year}`;
}

/** The label of an event card in the lists: by the hour first, then by calendar days. */
export function listStatus(start: Date, now: Date, timeZone?: string): string {
  const left = start.getTime() - now.getTime();
  if (left < 0) return 'Past';
  if (left <= HOUR_MS) return 'Starting Soon';
  const days = daysBetween(wallClock(now, timeZone), wallClock(start, timeZone));
  if (days === 0) return 'Today';
  if (days === 1) return 'Tomorrow';
  return days <= 7 ? 'This Week' : 'Upcoming';
}

/** The event page's badge: by the time left only, so 20 hours ahead is "Today" even on the next day. */
export function pageStatus(start: Date, now: Date): string {
  const left = start.getTime() - now.getTime();
  if (left < 0) return 'Past Event';
  if (left <= HOUR_MS) return 'Starting Soon';
  if (left <= DAY_MS) return 'Today';
  if (left <= 2 * DAY_MS) return 'Tomorrow';
  return left <= 7 * DAY_MS ? 'This Week' : 'Upcoming';
}

function counted(count: number, unit: string): string {
  return `in ${count} ${unit}${count === 1 ? '' : 's'}`;
}

/** "in 3 hours", "in 2 months"; null once the start has passed. Fractions of a unit are dropped. */
export function countdown(start: Date, now: Date): string | null {
  const left = start.getTime() - now.getTime();
  if (left < 0) return null;
  if (left < HOUR_MS) return counted(Math.floor(left / MINUTE_MS), 'minute');
  if (left < DAY_MS) return counted(Math.floor(left / HOUR_MS), 'hour');
  const days = Math.floor(left / DAY_MS);
  if (days < DAYS_PER_MONTH) return counted(days, 'day');
  return counted(Math.floor(days / DAYS_PER_MONTH), 'month');
}

const REPEATS = ['', 'Daily', 'Weekly', 'Monthly', 'Yearly'] as const;

/** The repetition badge, or null for a single event or a kind this client does not know. */
export function recurrenceLabel(type: number | null | undefined): string | null {
  return (type && REPEATS[type]) || null;
}

/** The event page's recurrence card: "Repeats weekly", and "12 events in series" when the size is known. */
export interface RecurrenceDetail {
  readonly repeats: string;
  readonly series: string | null;
}

export function recurrenceDetail(
  type: number | null | undefined,
  seriesCount?: number | null,
): RecurrenceDetail | null {
  const label = recurrenceLabel(type);
  if (!label) return null;
  return { repeats: `Repeats ${label.toLowerCase()}`, series: seriesCount ? `${seriesCount} events in series` : null };
}
