/** The administration area's menu: its sections, their items and the routes they open. */

/** One entry of the administration menu. */
export interface AdminNavItem {
  readonly label: string;
  readonly route: string;
}

/** A titled, collapsible group of entries. */
export interface AdminNavSection {
  readonly title: string;
  readonly items: readonly AdminNavItem[];
}

/** The route of the support inbox, whose entry carries the unread badge. */
export const ADMIN_INBOX_ROUTE = '/app/admin/inbox';

// Market-picks alerts only make sense for communities about markets.
const STOCK_ALERTS_CATEGORY = 'finance & investing';
const STOCK_ALERTS: AdminNavItem = { label: 'Stock Alerts', route: '/app/admin/stock-alerts' };

const SECTIONS: readonly AdminNavSection[] = [
  { title: 'OVERVIEW', items: [{ label: 'Dashboard', route: '/app/admin/dashboard' }] },
  {
    title: 'CONTENT',
    items: [
      { label: 'Welcome Pages', route: '/app/admin/welcome-pages' },
      { label: 'Posts & Media', route: '/app/admin/content' },
      { label: 'Courses', route: '/app/admin/courses' },
      { label: 'Chat Rooms', route: '/app/admin/chat-rooms' },
      { label: 'Files', route: '/app/admin/files' },
      { label: 'Events', route: '/app/admin/events' },
      { label: 'Photo Albums', route: '/app/admin/photo-albums' },
      { label: 'Videos', route: '/app/admin/video-library' },
      { label: 'Podcasts', route: '/app/admin/podcasts' },
    ],
  },
  {
    title: 'TOOLS',
    items: [
      { label: 'Support Inbox', route: ADMIN_INBOX_ROUTE },
      { label: 'Email Members', route: '/app/admin/email-members' },
      { label: 'Email Sequences', route: '/app/admin/email-sequences' },
      { label: 'LinkTree', route: '/app/admin/linktree' },
      { label: 'Affiliates', route: '/app/admin/affiliates' },
    ],
  },
  {
    title: 'MEMBERSHIP',
    items: [
      { label: 'Tiers & Pricing', route: '/app/admin/membership' },
      { label: 'Members', route: '/app/admin/members' },
    ],
  },
  {
    title: 'MONETIZATION',
    items: [
      { label: 'Payments & Payouts', route: '/app/admin/payments' },
      { label: 'Digital Products', route: '/app/admin/digital-products' },
    ],
  },
  {
    title: 'CONFIGURATION',
    items: [
      { label: 'Settings', route: '/app/admin/settings' },
      { label: 'Developer API', route: '/app/admin/developers' },
    ],
  },
  {
    title: 'SUPPORT',
    items: [
      { label: 'Reported Content', route: '/app/admin/reported-content' },
      { label: 'Support Tickets', route: '/app/admin/support-tickets' },
      { label: 'Feature Requests', route: '/app/admin/feature-requests' },
    ],
  },
];

/** The menu for the administered community. */
export function adminSections(community: { readonly category?: string | null } | null): readonly AdminNavSection[] {
  if (community?.category?.toLowerCase() !== STOCK_ALERTS_CATEGORY) return SECTIONS;
  return SECTIONS.map((section) =>
    section.title === 'CONTENT' ? { ...section, items: [...section.items, STOCK_ALERTS] } : section,
  );
}
