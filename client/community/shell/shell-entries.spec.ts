import { CommunityHome } from '../../api/records/community';
import { HOME_ENTRY, contentEntries, eventDateLabel, nextEvent, offersUpgrade, recentFirst } from './shell-entries';

const home = (fields: Record<string, unknown>): CommunityHome => ({ id: 'c1', name: 'One', ...fields });

describe('shell entries', () => {
  it('lists recently opened communities first, then the rest in server order', () => {
    const entries = ['a', 'b', 'c', 'd'].map((id) => ({ id, name: id, initials: id, isHome: false }));
    expect(recentFirst([HOME_ENTRY, ...entries], ['c', 'gone', 'a']).map((e) => e.id)).toEqual(['c', 'a', 'b', 'd']);
  });

  it('picks the earliest event that has not started', () => {
    const now = new Date('2026-12-14T12:00:00Z');
    const payload = home({
      events: [
        { id: 'past', title: 'Past', eventDateUtc: '2026-12-14T11:00:00Z' },
        { id: 'later', title: 'Later', eventDateUtc: '2026-12-20T11:00:00Z' },
        { id: 'soon', title: 'Soon', eventDateUtc: '2026-12-15T11:00:00Z' },
      ],
    });
    expect(nextEvent(payload, now)?.id).toBe('soon');
    expect(nextEvent(home({ events: 'nonsense' }), now)).toBeNull();
  });

  it.each([
    [10, 'Starting soon'],
    [60, 'In 1 hour'],
    [150, 'In 2 hours'],
    [26 * 60, /^Tomorrow at /],
    [3 * 24 * 60, / at /],
  ])('an event %i minutes ahead reads %s', (minutes, expected) => {
    const now = new Date('2026-12-14T12:00:00Z');
    const label = eventDateLabel(new Date(now.getTime() + minutes * 60_000).toISOString(), now, 'en-US');
    if (typeof expected === 'string') expect(label).toBe(expected);
    else expect(label).toMatch(expected);
  });

  it.each([
    [{}, []],
    [{ postCount: 3 }, ['Posts 3 posts']],
    [{ courses: [{ id: 'k', isFree: true }], courseCount: 1 }, ['Courses 1 courses k']],
    [{ courses: [{ id: 'k', isFree: false }], courseCount: 1 }, ['Courses 1 courses -']],
    [{ fileFolders: [{}], fileFolderCount: 2, events: [{}], eventCount: 4 }, ['Files 2 files', 'Events 4 events']],
    [
      { photoAlbumCount: 1, videoCategoryCount: 2, podcastCategoryCount: 3 },
      ['Photo Albums 1 albums', 'Videos 2 videos', 'Podcasts 3 podcasts'],
    ],
    [{ digitalProductCount: 1, shopContentItems: [{}, {}] }, ['Shop 3 shop']],
  ])('content entries of %j', (fields, expected) => {
    const shown = contentEntries(home(fields)).map(
      (e) => `${e.label} ${e.count} ${e.tab}${e.label === 'Courses' ? ` ${e.courseId ?? '-'}` : ''}`,
    );
    expect(shown).toEqual(expected);
  });

  it.each([
    [{ userRole: 0, plans: [{}, {}] }, true],
    [{ userRole: 0, plans: [{}] }, false],
    [{ userRole: 1, plans: [{}, {}] }, false],
    [{ userRole: 0, userHasSubscription: true, plans: [{}, {}] }, false],
  ])('upgrade offered for %j: %s', (fields, offered) => {
    expect(offersUpgrade(home(fields))).toBe(offered);
  });
});
