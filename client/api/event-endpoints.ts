import { Observable } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import {
  EventFeedResult,
  EventListResult,
  EventMonthResult,
  EventQuery,
  EventResult,
  EventScope,
  EventWriteRequest,
} from './records/event';

function eventsPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/events`;
}

function eventPath(communityId: string, eventId: string): string {
  return `${eventsPath(communityId)}${apiPath`/${id(eventId, 'eventId')}`}`;
}

/** A community's events, single or repeating. */
export function EventEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class EventFamily extends Base {
    /** One page of the events tab, upcoming events first. */
    getCommunityEventsFeed(communityId: string, page = 1, pageSize = 20): Observable<EventFeedResult> {
      return this.client.get(() => `${eventsPath(communityId)}/feed`, {
        params: queryParams([
          ['page', page],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** The events of one month, occurrences of repeating events included; month 1 to 12. */
    getCommunityEventsForMonth(communityId: string, year: number, month: number): Observable<EventMonthResult> {
      return this.client.get(() => `${eventsPath(communityId)}/month`, {
        params: queryParams([
          ['year', year],
          ['month', month],
        ]),
      });
    }

    /** The administrators' list in numbered pages. */
    getEvents(communityId: string, query: EventQuery = {}): Observable<EventListResult> {
      return this.client.get(() => eventsPath(communityId), {
        params: queryParams([
          ['search', query.search],
          ['filter', query.filter],
          ['page', query.page],
          ['pageSize', query.pageSize],
        ]),
      });
    }

    getEvent(communityId: string, eventId: string): Observable<EventResult> {
      return this.client.get(() => eventPath(communityId, eventId));
    }

    /** An event by the community's and the event's slugs, both encoded. */
    getEventBySlug(slug: string, eventSlug: string): Observable<EventResult> {
      return this.client.get(() => apiPath`/community/by-slug/${slug}/events/${eventSlug}`);
    }

    createEvent(communityId: string, body: EventWriteRequest): Observable<EventResult> {
      return this.client.post(() => eventsPath(communityId), body);
    }

    updateEvent(communityId: string, eventId: string, body: EventWriteRequest): Observable<ApiResult> {
      return this.client.put(() => eventPath(communityId, eventId), body);
    }

    deleteEvent(communityId: string, eventId: string, scope: EventScope = 'single'): Observable<ApiResult> {
      return this.client.delete(() => eventPath(communityId, eventId), { params: queryParams([['scope', scope]]) });
    }
  }
  return EventFamily;
}
