import { convertToParamMap } from '@angular/router';
import { HomeLink, OpeningFacts, openingTab, readHomeLink } from './home-link';
import { HomePayload } from './home-record';

const read = (query: Record<string, string>) => readHomeLink(convertToParamMap(query));

describe('readHomeLink', () => {
  it.each<[Record<string, string>, HomeLink]>([
    [{}, { tab: null, events: null, present: false }],
    [{ checkout: 'success' }, { tab: null, events: null, present: false }],
    [{ tab: 'chat' }, { tab: 'chat', events: null, present: true }],
    [{ tab: 'Chat' }, { tab: null, events: null, present: true }],
    [{ tab: 'constructor' }, { tab: null, events: null, present: true }],
    [
      { tab: 'chat', eventsView: 'list' },
      { tab: 'chat', events: null, present: true },
    ],
    [
      { tab: 'events', eventsView: 'list' },
      { tab: 'events', events: { view: 'list' }, present: true },
    ],
    [
      { tab: 'events', eventsView: 'grid' },
      { tab: 'events', events: null, present: true },
    ],
    [
      { tab: 'events', eventsView: 'month', calYear: '2025', calMonth: '0' },
      { tab: 'events', events: { view: 'month', month: { year: 2025, month: 0 } }, present: true },
    ],
    [
      { tab: 'events', eventsView: 'month', calYear: '2025', calMonth: '11' },
      { tab: 'events', events: { view: 'month', month: { year: 2025, month: 11 } }, present: true },
    ],
    [
      { tab: 'events', eventsView: 'month', calYear: '2025', calMonth: '12' },
      { tab: 'events', events: { view: 'month' }, present: true },
    ],
    [
      { tab: 'events', eventsView: 'month', calYear: '2025', calMonth: '-1' },
      { tab: 'events', events: { view: 'month' }, present: true },
    ],
    [
      { tab: 'events', eventsView: 'month', calYear: '2025.5', calMonth: '3' },
      { tab: 'events', events: { view: 'month' }, present: true },
    ],
    [
      { tab: 'events', eventsView: 'month', calMonth: '3' },
      { tab: 'events', events: { view: 'month' }, present: true },
    ],
    [{ calYear: '2025' }, { tab: null, events: null, present: true }],
  ])('reads %j', (query, link) => {
    expect(read(query)).toEqual(link);
  });
});

describe('openingTab', () => {
  const WELCOMING: HomePayload = {
    id: 'c',
    name: 'Pixel Guild',
    hasWelcomePages: true,
    welcomePage: { content: '<p>Hi</p>' },
    hasSeenWelcomePage: false,
  };
  const facts = (extra: Partial<OpeningFacts>, home: Partial<HomePayload> = {}): OpeningFacts => ({
    home: { ...WELCOMING, ...home },
    linked: false,
    storedTab: null,
    welcomeSeen: null,
    ...extra,
  });

  it.each<[string, OpeningFacts, ReturnType<typeof openingTab>]>([
    [
      'a link beats the stored tab and the welcome page',
      facts({ linked: true, storedTab: 'files' }),
      { tab: null, welcome: false },
    ],
    [
      'an unseen welcome page beats the stored tab',
      facts({ storedTab: 'files' }),
      { tab: 'getting-started', welcome: true },
    ],
    [
      'a welcome page seen on this device',
      facts({ welcomeSeen: 'true', storedTab: 'files' }),
      { tab: 'files', welcome: false },
    ],
    ['a welcome page seen elsewhere', facts({}, { hasSeenWelcomePage: true }), { tab: null, welcome: false }],
    ['a welcome flag without a page', facts({}, { welcomePage: null }), { tab: null, welcome: false }],
    [
      'a stored tab this community does not show',
      facts({ welcomeSeen: 'true', storedTab: 'videos' }),
      { tab: 'videos', welcome: false },
    ],
    [
      'a stored value that is no tab',
      facts({ welcomeSeen: 'true', storedTab: 'settings' }),
      { tab: null, welcome: false },
    ],
  ])('%s', (_case, given, opening) => {
    expect(openingTab(given)).toEqual(opening);
  });
});
