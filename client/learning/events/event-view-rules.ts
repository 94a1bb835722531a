import { HttpErrorResponse } from '@angular/common/http';
import { isGuid } from '../../api/api-path';
import { Event as CommunityEvent, EventResult } from '../../api/records/event';
import {
  RecurrenceDetail,
  WallClock,
  clockTime,
  countdown,
  detailDate,
  fullDateLine,
  pageStatus,
  recurrenceDetail,
  shortMonth,
  startOf,
  wallClock,
} from './event-time';

export const EVENT_NOT_FOUND = 'Event not found.';
export const EVENT_FORBIDDEN = 'You do not have access to this event. A membership upgrade may be required.';
export const EVENT_LOAD_FAILED = 'Failed to load event. Please try again.';

/** How an event page's address is looked up: by ids only when both parts are ids. */
export function lookupKind(community: string, event: string): 'id' | 'slug' {
  return isGuid(community) && isGuid(event) ? 'id' : 'slug';
}

/** The outcome of loading an event: the event, or the text that replaces the page. */
export type EventOutcome =
  { readonly kind: 'event'; readonly event: CommunityEvent } | { readonly kind: 'error'; readonly message: string };

export function eventAnswer(answer: EventResult): EventOutcome {
  if (answer.success && answer.event) return { kind: 'event', event: answer.event };
  return { kind: 'error', message: answer.message || EVENT_NOT_FOUND };
}

/** Access and absence have texts of their own; the service's wording is not shown for them. */
export function eventFailure(error: unknown): EventOutcome {
  const status = error instanceof HttpErrorResponse ? error.status : 0;
  const message = status === 403 ? EVENT_FORBIDDEN : status === 404 ? EVENT_NOT_FOUND : EVENT_LOAD_FAILED;
  return { kind: 'error', message };
}

/** What the event page shows about the event's time and access. */
export interface EventPageFacts {
  /** The date block: "MAR", 5, 2025. */
  readonly month: string;
  readonly day: number;
  readonly year: number;
  readonly status: string;
  readonly past: boolean;
  /** "Thursday, March 5, 2025 at 7:00 PM". */
  readonly when: string;
  readonly countdown: string | null;
  /** "Thursday, MAR 5, 2025" and "7:00 PM". */
  readonly date: string;
  readonly time: string;
  readonly access: { readonly label: string; readonly note: string };
  readonly recurrence: RecurrenceDetail | null;
}

export function eventPageFacts(event: CommunityEvent, now: Date, timeZone?: string): EventPageFacts | null {
  const start = startOf(event.eventDateUtc);
  if (!start) return null;
  const clock: WallClock = wallClock(start, timeZone);
  const status = pageStatus(start, now);
  return {
    month: shortMonth(clock.month).toUpperCase(),
    day: clock.day,
    year: clock.year,
    status,
    past: status === 'Past Event',
    when: fullDateLine(clock),
    countdown: countdown(start, now),
    date: detailDate(clock),
    time: clockTime(clock),
    access: event.isFree
      ? { label: 'Free Event', note: 'Open to all members' }
      : { label: 'Members Only', note: 'Requires a paid membership' },
    recurrence: recurrenceDetail(event.recurrenceType, event.seriesCount),
  };
}
