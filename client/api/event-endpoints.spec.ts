import { Observable } from 'rxjs';
import { ApiService } from './api-service';
import { EventWriteRequest } from './records/event';
import { expectRefusedPath, expectRequest } from './testing/endpoint-checks';

const C = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const E = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';

const created: EventWriteRequest = {
  title: 'Long run',
  description: '<p>Harbour loop</p>',
  eventDateUtc: '2030-01-05T07:00:00.000Z',
  isFree: true,
  planIds: [],
  oneTimePurchasePrice: null,
  sendEmailNotification: false,
  recurrenceType: 2,
  recurrenceEndDateUtc: '2030-02-09T23:59:00.000Z',
};
const changed: EventWriteRequest = { ...created, recurrenceType: undefined, updateScope: 'series' };
const base = `/community/${C}/events`;

describe('event endpoints', () => {
  it.each<[string, (api: ApiService) => Observable<unknown>, string, string, unknown]>([
    [
      'getCommunityEventsFeed, first page by default',
      (a) => a.getCommunityEventsFeed(C),
      'GET',
      `${base}/feed?page=1&pageSize=20`,
      null,
    ],
    [
      'getCommunityEventsFeed, a later page',
      (a) => a.getCommunityEventsFeed(C, 3),
      'GET',
      `${base}/feed?page=3&pageSize=20`,
      null,
    ],
    [
      'getCommunityEventsForMonth',
      (a) => a.getCommunityEventsForMonth(C, 2024, 12),
      'GET',
      `${base}/month?year=2024&month=12`,
      null,
    ],
    ['getEvents without a query sends no parameter', (a) => a.getEvents(C), 'GET', base, null],
    [
      'getEvents with every parameter, in order',
      (a) => a.getEvents(C, { search: 'run & swim', filter: 'past', page: 2, pageSize: 25 }),
      'GET',
      `${base}?search=run%20%26%20swim&filter=past&page=2&pageSize=25`,
      null,
    ],
    [
      'getEvents leaves out an empty search',
      (a) => a.getEvents(C, { search: '', filter: 'upcoming' }),
      'GET',
      `${base}?filter=upcoming`,
      null,
    ],
    ['getEvent', (a) => a.getEvent(C, E), 'GET', `${base}/${E}`, null],
    [
      'getEventBySlug encodes both slugs',
      (a) => a.getEventBySlug('harbour runners', 'long-run?x=1'),
      'GET',
      '/community/by-slug/harbour%20runners/events/long-run%3Fx%3D1',
      null,
    ],
    ['createEvent', (a) => a.createEvent(C, created), 'POST', base, created],
    ['updateEvent', (a) => a.updateEvent(C, E, changed), 'PUT', `${base}/${E}`, changed],
    [
      'deleteEvent sends the single scope by default',
      (a) => a.deleteEvent(C, E),
      'DELETE',
      `${base}/${E}?scope=single`,
      null,
    ],
    ['deleteEvent of the series', (a) => a.deleteEvent(C, E, 'series'), 'DELETE', `${base}/${E}?scope=series`, null],
  ])('%s', (_case, send, method, path, body) => expectRequest(send, method, path, body));

  it.each<[string, (api: ApiService) => Observable<unknown>]>([
    ['an event id that is no GUID', (a) => a.getEvent(C, 'long-run')],
    ['a community slug where an id belongs', (a) => a.getCommunityEventsForMonth('harbour-runners', 2025, 1)],
    ['an event slug that is a step up', (a) => a.getEventBySlug('harbour-runners', '..')],
  ])('fails at once and sends nothing for %s', (_case, send) => expectRefusedPath(send));
});
