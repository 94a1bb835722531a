import { HomePayload } from './home-record';
import { browseTabs, rowTabs } from './home-tabs';

const BARE: HomePayload = { id: 'c', name: 'Pixel Guild', postCount: 7 };
const FULL: HomePayload = {
  ...BARE,
  hasWelcomePages: true,
  welcomePage: { content: '<p>Hi</p>' },
  courses: [{ id: 'k1' }],
  courseCount: 3,
  fileFolders: [{}],
  fileFolderCount: 4,
  chatRooms: [
    { id: 'r1', name: 'general' },
    { id: 'r2', name: 'random' },
  ],
  events: [{}],
  eventCount: 9,
  plans: [{ id: 'p', name: 'Gold' } as never],
  photoAlbumCount: 2,
  videoCategoryCount: 5,
  podcastCategoryCount: 1,
  digitalProductCount: 2,
  shopContentItems: [{}, {}, {}] as never[],
};

const pairs = (tabs: ReturnType<typeof rowTabs>) => tabs.map((tab) => [tab.label, tab.count]);

describe('community home tabs', () => {
  it('shows only Posts with its count for a community without content', () => {
    expect(pairs(rowTabs(BARE))).toEqual([['Posts', 7]]);
  });

  it('shows every tab in the row order with its count when the payload has content', () => {
    expect(pairs(rowTabs(FULL))).toEqual([
      ['Getting Started', null],
      ['Posts', 7],
      ['Courses', 3],
      ['Files', 4],
      ['Chat', 2],
      ['Events', 9],
      ['Membership', null],
      ['Albums', 2],
      ['Videos', 5],
      ['Podcasts', 1],
      ['Shop', 5],
    ]);
  });

  it('lists the same destinations in the sidebar order, without the welcome page', () => {
    expect(browseTabs(FULL).map((tab) => tab.label)).toEqual([
      'Posts',
      'Courses',
      'Files',
      'Chat',
      'Events',
      'Albums',
      'Videos',
      'Podcasts',
      'Shop',
      'Membership',
    ]);
  });

  // Lists decide some tabs and counts others; a count alone, or a list alone, must not mix them up.
  it.each<[string, Partial<HomePayload>, string[]]>([
    ['a welcome flag without a page', { hasWelcomePages: true, welcomePage: null }, ['Posts']],
    ['a welcome page without the flag', { hasWelcomePages: false, welcomePage: { content: 'x' } }, ['Posts']],
    ['a course count without courses', { courses: [], courseCount: 4 }, ['Posts']],
    ['courses listed with a zero count', { courses: [{ id: 'k' }], courseCount: 0 }, ['Posts', 'Courses']],
    ['folders counted but not listed', { fileFolders: [], fileFolderCount: 2 }, ['Posts']],
    ['events counted but not listed', { events: [], eventCount: 3 }, ['Posts']],
    ['an empty plan list', { plans: [] }, ['Posts']],
    ['no albums counted', { photoAlbumCount: 0 }, ['Posts']],
    ['shop items without products', { digitalProductCount: 0, shopContentItems: [{}] as never[] }, ['Posts', 'Shop']],
    ['products without shop items', { digitalProductCount: 1, shopContentItems: [] }, ['Posts', 'Shop']],
  ])('with %s the row shows %j', (_case, extra, labels) => {
    expect(rowTabs({ ...BARE, ...extra }).map((tab) => tab.label)).toEqual(labels);
  });
});
