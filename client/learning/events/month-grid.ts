import { CalendarDay, MONTH_NAMES, sameDay, startOf, wallClock } from './event-time';

/** A month of the calendar: month from 0 (January) to 11. */
export interface CalendarMonth {
  readonly year: number;
  readonly month: number;
}

/** What the grid needs of an event. */
export interface Dated {
  readonly eventDateUtc: string;
}

/** Titles a cell shows before "+N more". */
export const TITLES_PER_CELL = 2;

/** One day of the grid. */
export interface DayCell<E> {
  readonly day: number;
  readonly today: boolean;
  /** The day's events in the order given. */
  readonly events: readonly E[];
  /** The events whose titles the cell shows. */
  readonly shown: readonly E[];
  /** How many more the cell counts without naming them. */
  readonly more: number;
}

/** A month laid out from Sunday: `blanks` empty cells, then one cell per day. */
export interface MonthGrid<E> {
  readonly blanks: number;
  readonly days: readonly DayCell<E>[];
}

export const WEEKDAY_HEADS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'] as const;

/** The month before (-1) or after (+1), across year ends. */
export function stepMonth(shown: CalendarMonth, step: -1 | 1): CalendarMonth {
  const index = shown.year * 12 + shown.month + step;
  return { year: Math.floor(index / 12), month: ((index % 12) + 12) % 12 };
}

export function sameMonth(a: CalendarMonth, b: CalendarMonth): boolean {
  return a.year === b.year && a.month === b.month;
}

/** "March 2025". */
export function monthLabel(shown: CalendarMonth): string {
  return `${MONTH_NAMES[shown.month]} ${shown.year}`;
}

/** The day panel's title: "March 5, 2025". */
export function dayLabel(shown: CalendarMonth, day: number): string {
  return `${MONTH_NAMES[shown.month]} ${day}, ${shown.year}`;
}

/** The month that holds `now` on the viewer's calendar. */
export function monthOf(now: Date, timeZone?: string): CalendarMonth {
  const { year, month } = wallClock(now, timeZone);
  return { year, month };
}

/**
 * Lays out a month and puts each event on the cell of its local day. An event belongs to a
 * cell only when its local year and month are the shown ones too: the month's answer may
 * still be the previous month's, and a day number alone would put 3 March on 3 April.
 */
export function monthGrid<E extends Dated>(
  shown: CalendarMonth,
  events: readonly E[],
  now: Date,
  timeZone?: string,
): MonthGrid<E> {
  // The weekday and length of a calendar month are the same in every zone.
  const blanks = new Date(Date.UTC(shown.year, shown.month, 1)).getUTCDay();
  const length = new Date(Date.UTC(shown.year, shown.month + 1, 0)).getUTCDate();
  const byDay = new Map<number, E[]>();
  for (const event of events) {
    const start = startOf(event.eventDateUtc);
    if (!start) continue;
    const local = wallClock(start, timeZone);
    if (local.year !== shown.year || local.month !== shown.month) continue;
    const list = byDay.get(local.day) ?? [];
    list.push(event);
    byDay.set(local.day, list);
  }
  const today = wallClock(now, timeZone);
  const days: DayCell<E>[] = [];
  for (let day = 1; day <= length; day++) {
    const list = byDay.get(day) ?? [];
    const cell: CalendarDay = { year: shown.year, month: shown.month, day };
    days.push({
      day,
      today: sameDay(cell, today),
      events: list,
      shown: list.slice(0, TITLES_PER_CELL),
      more: Math.max(0, list.length - TITLES_PER_CELL),
    });
  }
  return { blanks, days };
}
