import { HomePayload } from './home-record';

/** The tabs of a community's home, in the tab row's order; also the stored and linked values. */
export const TAB_NAMES = [
  'getting-started',
  'posts',
  'courses',
  'files',
  'chat',
  'events',
  'membership',
  'albums',
  'videos',
  'podcasts',
  'shop',
] as const;

export type TabName = (typeof TAB_NAMES)[number];

export const DEFAULT_TAB: TabName = 'posts';

/** A tab as the row and the sidebar draw it. */
export interface HomeTab {
  readonly name: TabName;
  readonly label: string;
  /** Null for tabs that show no count. */
  readonly count: number | null;
  /** Path data of a 24-unit outline icon. */
  readonly icon: string;
}

interface TabRule {
  readonly label: string;
  readonly icon: string;
  readonly count: (home: HomePayload) => number | null;
  readonly shown: (home: HomePayload) => boolean;
}

const size = (list: readonly unknown[] | null | undefined) => list?.length ?? 0;
const shopCount = (home: HomePayload) => (home.digitalProductCount ?? 0) + size(home.shopContentItems);

const TAB_RULES: Readonly<Record<TabName, TabRule>> = {
  'getting-started': {
    label: 'Getting Started',
    icon: 'M5 3v18M5 4h12l-2 4 2 4H5',
    count: () => null,
    shown: (home) => !!home.hasWelcomePages && !!home.welcomePage,
  },
  posts: {
    label: 'Posts',
    icon: 'M4 4h16v16H4zM8 9h8M8 13h8M8 17h5',
    count: (home) => home.postCount ?? 0,
    shown: () => true,
  },
  courses: {
    label: 'Courses',
    icon: 'M2 7l10-4 10 4-10 4zM6 9v6c3 2 9 2 12 0V9',
    count: (home) => home.courseCount ?? 0,
    shown: (home) => size(home.courses) > 0,
  },
  files: {
    label: 'Files',
    icon: 'M3 6h6l2 2h10v11H3z',
    count: (home) => home.fileFolderCount ?? 0,
    shown: (home) => size(home.fileFolders) > 0,
  },
  chat: {
    label: 'Chat',
    icon: 'M4 5h16v11H9l-5 4z',
    count: (home) => size(home.chatRooms),
    shown: (home) => size(home.chatRooms) > 0,
  },
  events: {
    label: 'Events',
    icon: 'M4 6h16v14H4zM4 10h16M8 3v5M16 3v5',
    count: (home) => home.eventCount ?? 0,
    shown: (home) => size(home.events) > 0,
  },
  membership: {
    label: 'Membership',
    icon: 'M3 8l4 4 5-7 5 7 4-4-2 11H5z',
    count: () => null,
    shown: (home) => size(home.plans) > 0,
  },
  albums: {
    label: 'Albums',
    icon: 'M3 5h18v14H3zM3 16l5-5 4 4 3-3 6 6',
    count: (home) => home.photoAlbumCount ?? 0,
    shown: (home) => (home.photoAlbumCount ?? 0) > 0,
  },
  videos: {
    label: 'Videos',
    icon: 'M3 6h13v12H3zM16 10l5-3v10l-5-3',
    count: (home) => home.videoCategoryCount ?? 0,
    shown: (home) => (home.videoCategoryCount ?? 0) > 0,
  },
  podcasts: {
    label: 'Podcasts',
    icon: 'M9 3h6v10H9zM5 11a7 7 0 0 0 14 0M12 18v3',
    count: (home) => home.podcastCategoryCount ?? 0,
    shown: (home) => (home.podcastCategoryCount ?? 0) > 0,
  },
  shop: {
    label: 'Shop',
    icon: 'M5 8h14l-1 12H6zM9 8a3 3 0 0 1 6 0',
    count: shopCount,
    shown: (home) => shopCount(home) > 0,
  },
};

/** The sidebar lists the same destinations in its own order, without the getting-started page. */
const BROWSE_ORDER: readonly TabName[] = [
  'posts',
  'courses',
  'files',
  'chat',
  'events',
  'albums',
  'videos',
  'podcasts',
  'shop',
  'membership',
];

export function isTabName(value: unknown): value is TabName {
  return typeof value === 'string' && (TAB_NAMES as readonly string[]).includes(value);
}

export function tabLabel(name: TabName): string {
  return TAB_RULES[name].label;
}

function shownTabs(home: HomePayload, order: readonly TabName[]): HomeTab[] {
  return order.flatMap((name) => {
    const rule = TAB_RULES[name];
    return rule.shown(home) ? [{ name, label: rule.label, count: rule.count(home), icon: rule.icon }] : [];
  });
}

/** The tabs this community shows, in the tab row's order. */
export function rowTabs(home: HomePayload): HomeTab[] {
  return shownTabs(home, TAB_NAMES);
}

/** The sidebar's "Browse" list. */
export function browseTabs(home: HomePayload): HomeTab[] {
  return shownTabs(home, BROWSE_ORDER);
}
