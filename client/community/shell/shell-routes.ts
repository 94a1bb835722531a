/** What the shell reads from an address: its modes, its administration title, its community. */

/** The modes that follow from the address alone. */
export interface UrlModes {
  readonly adminMode: boolean;
  readonly communityHomeMode: boolean;
  readonly creatingCommunity: boolean;
  readonly profileMode: boolean;
  readonly notificationsMode: boolean;
  readonly editorMode: boolean;
  /** The address belongs to the discovery pages, where no community is selected. */
  readonly homeSelected: boolean;
}

export const CREATE_COMMUNITY_PATH = '/app/admin/create-community';
export const ADMIN_DASHBOARD_PATH = '/app/admin/dashboard';

const PROFILE_PATHS = new Set(['/app/profile', '/app/memberships', '/app/certificates']);

const ADMIN_TITLES: ReadonlyMap<string, string> = new Map([
  ['/app/admin/dashboard', 'Dashboard'],
  ['/app/admin/content', 'Content'],
  ['/app/admin/content/new', 'New Post'],
  ['/app/admin/chat-rooms', 'Chat Rooms'],
  ['/app/admin/files', 'Files'],
  ['/app/admin/courses', 'Courses'],
  ['/app/admin/courses/new', 'New Course'],
  ['/app/admin/events', 'Events'],
  ['/app/admin/events/new', 'New Event'],
  ['/app/admin/digital-products', 'Digital Products'],
  ['/app/admin/digital-products/new', 'New Product'],
  ['/app/admin/membership', 'Membership Tiers'],
  ['/app/admin/members', 'Members'],
  ['/app/admin/payments', 'Payments'],
  ['/app/admin/settings', 'Settings'],
  ['/app/admin/linktree', 'LinkTree'],
  ['/app/admin/inbox', 'Support Inbox'],
  ['/app/admin/affiliates', 'Affiliates'],
]);

const ADMIN_TITLE_PREFIXES: readonly (readonly [string, string])[] = [
  ['/app/admin/content/edit/', 'Edit Post'],
  ['/app/admin/courses/edit/', 'Edit Course'],
  ['/app/admin/courses/lesson/new/', 'New Lesson'],
  ['/app/admin/courses/lesson/edit/', 'Edit Lesson'],
  ['/app/admin/events/edit/', 'Edit Event'],
  ['/app/admin/digital-products/edit/', 'Edit Product'],
];

/** The address without its query and fragment. */
export function pathOf(url: string): string {
  return url.split(/[?#]/, 1)[0];
}

/** The modes of an address. */
export function modesFromUrl(url: string): UrlModes {
  const path = pathOf(url);
  return {
    adminMode: path.startsWith('/app/admin'),
    communityHomeMode: path.startsWith('/app/community/'),
    creatingCommunity: path === CREATE_COMMUNITY_PATH,
    profileMode: PROFILE_PATHS.has(path),
    notificationsMode: path === '/app/notifications',
    editorMode: path === '/app/admin/content/new' || path.startsWith('/app/admin/content/edit/'),
    homeSelected: path === '/app' || path.startsWith('/app/explore') || path.startsWith('/app/my-communities'),
  };
}

/** The title of the administration header for an address. */
export function adminPageTitle(url: string): string {
  const path = pathOf(url);
  const exact = ADMIN_TITLES.get(path);
  if (exact) return exact;
  return ADMIN_TITLE_PREFIXES.find(([prefix]) => path.startsWith(prefix))?.[1] ?? 'Dashboard';
}

/** The community id of a community address, else null. */
export function communityIdOf(url: string): string | null {
  const match = /^\/app\/community\/([^/?#]+)/.exec(url);
  return match ? decodeURIComponent(match[1]) : null;
}

/** An open room stays open only on its community's own page, without a tab. */
export function keepsRoomOpen(url: string): boolean {
  const path = pathOf(url);
  return /^\/app\/community\/[^/]+$/.test(path) && !/[?&]tab=/.test(url);
}
