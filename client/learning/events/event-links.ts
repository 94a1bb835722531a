import { QueryReader } from '../../community/home/home-link';
import { settings } from '../../foundation/settings/settings';

/** Router commands of an event's page; the router encodes each part. */
export function eventPageCommands(community: string, eventId: string): string[] {
  return ['/app/community', community, 'event', eventId];
}

/** Router commands of a community's home. */
export function communityCommands(community: string): string[] {
  return ['/app/community', community];
}

/** How the events tab was showing when an event was opened from it. */
export interface EventsReturn {
  readonly eventsView: 'list' | 'month';
  /** Passed back as they came; the community home checks them. */
  readonly calYear?: string;
  readonly calMonth?: string;
}

/** Reads the view an event page was opened from; a page opened some other way returns to the list. */
export function readEventsReturn(query: QueryReader): EventsReturn {
  const calYear = query.get('calYear');
  const calMonth = query.get('calMonth');
  return {
    eventsView: query.get('eventsView') === 'month' ? 'month' : 'list',
    ...(calYear !== null ? { calYear } : {}),
    ...(calMonth !== null ? { calMonth } : {}),
  };
}

/** The query of the way back: the events tab in the view and month the event was opened from. */
export function backQuery(from: EventsReturn): Record<string, string> {
  return { tab: 'events', ...from };
}

/**
 * The address to share for an event. It is the public site's, never the window's own origin:
 * in the desktop host that origin is the app's private scheme, which opens nowhere else.
 */
export function eventShareUrl(community: string, eventId: string): string {
  const path = `/app/community/${encodeURIComponent(community)}/event/${encodeURIComponent(eventId)}`;
  return new URL(path, settings.publicSiteOrigin).href;
}
