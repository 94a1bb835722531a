import { settings } from '../../foundation/settings/settings';
import { backQuery, eventShareUrl, readEventsReturn } from './event-links';

const query = (values: Record<string, string>) => ({ get: (name: string) => values[name] ?? null });

describe('event links', () => {
  it.each<[string, string, string, string]>([
    [
      'ids',
      '11111111-1111-4111-8111-111111111111',
      'e1',
      '/app/community/11111111-1111-4111-8111-111111111111/event/e1',
    ],
    [
      'slugs',
      'analytical-engines',
      'engine-night-2026-12-20',
      '/app/community/analytical-engines/event/engine-night-2026-12-20',
    ],
    ['parts that would break the address', 'a/b?c', '#x y', '/app/community/a%2Fb%3Fc/event/%23x%20y'],
  ])('shares %s on the public site, whatever origin the window runs on', (_case, community, event, path) => {
    const shared = eventShareUrl(community, event);
    expect(shared).toBe(`${settings.publicSiteOrigin}${path}`);
    // The test page's own origin stands for the desktop host's private one.
    expect(new URL(shared).origin).not.toBe(location.origin);
  });

  it.each<[string, Record<string, string>, object]>([
    ['nothing', {}, { tab: 'events', eventsView: 'list' }],
    ['an unknown view', { eventsView: 'grid' }, { tab: 'events', eventsView: 'list' }],
    [
      'a month',
      { eventsView: 'month', calYear: '2024', calMonth: '11' },
      { tab: 'events', eventsView: 'month', calYear: '2024', calMonth: '11' },
    ],
    // The home page checks the month; passing it on unchanged keeps one place that decides.
    [
      'an out-of-range month',
      { eventsView: 'month', calYear: '2024', calMonth: '12' },
      { tab: 'events', eventsView: 'month', calYear: '2024', calMonth: '12' },
    ],
  ])('leads back from %s', (_case, values, expected) => {
    expect(backQuery(readEventsReturn(query(values)))).toEqual(expected);
  });
});
