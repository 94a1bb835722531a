import { ApiResult, LoadMorePage, NumberedPage } from './api-result';
import { GatedAccess } from './media';

/** How an event repeats: 0 not, 1 daily, 2 weekly, 3 monthly, 4 yearly. */
export type RecurrenceType = 0 | 1 | 2 | 3 | 4;

/** Which occurrences a change or a deletion reaches. */
export type EventScope = 'single' | 'series';

/** A dated event, or one occurrence of a repeating one. */
export interface Event {
  readonly id: string;
  /** The event's address segment within its community. */
  readonly slug?: string;
  readonly title: string;
  /** Stored rich text; empty while the event is locked for the viewer. */
  readonly description?: string | null;
  /** Start instant, ISO 8601 in UTC. */
  readonly eventDateUtc: string;
  readonly isFree: boolean;
  /** The viewer may not open it. */
  readonly isLocked: boolean;
  readonly recurrenceType: RecurrenceType;
  /** Events in the repeating series (single-event answers). */
  readonly seriesCount?: number;
  readonly createdByName?: string | null;
}

/** Body of `createEvent` and `updateEvent`. */
export interface EventWriteRequest extends GatedAccess {
  readonly title: string;
  readonly description: string;
  readonly eventDateUtc: string;
  readonly sendEmailNotification: boolean;
  /** On creation. */
  readonly recurrenceType?: RecurrenceType;
  /** On creation of a repeating event: the end date at 23:59 local time, as ISO. */
  readonly recurrenceEndDateUtc?: string;
  /** On update. */
  readonly updateScope?: EventScope;
}

/** Query of the administrators' event list; every member is optional. */
export interface EventQuery {
  readonly search?: string;
  readonly filter?: 'upcoming' | 'past';
  readonly page?: number;
  readonly pageSize?: number;
}

export interface EventFeedResult extends ApiResult, LoadMorePage {
  readonly events?: readonly Event[];
}

export interface EventMonthResult extends ApiResult {
  readonly events?: readonly Event[];
}

export interface EventListResult extends ApiResult, NumberedPage {
  readonly events?: readonly Event[];
}

export interface EventResult extends ApiResult {
  readonly event?: Event;
}
