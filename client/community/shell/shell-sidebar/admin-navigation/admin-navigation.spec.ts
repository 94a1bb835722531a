import { ViewHarness, community } from '../../main-page/testing/view-harness';
import { ADMIN_INBOX_ROUTE, adminSections } from './admin-navigation';
import { AdminNavigationMenu } from './admin-navigation-menu';

const contentLabels = (category: string | null | undefined) =>
  adminSections({ category })
    .find((section) => section.title === 'CONTENT')!
    .items.map((item) => item.label);

describe('adminSections', () => {
  it('lists the sections in order, every route under the administration area', () => {
    const sections = adminSections(null);
    expect(sections.map((section) => section.title)).toEqual([
      'OVERVIEW',
      'CONTENT',
      'TOOLS',
      'MEMBERSHIP',
      'MONETIZATION',
      'CONFIGURATION',
      'SUPPORT',
    ]);
    const routes = sections.flatMap((section) => section.items.map((item) => item.route));
    expect(new Set(routes).size).toBe(routes.length);
    expect(routes.every((route) => route.startsWith('/app/admin/'))).toBe(true);
  });

  it.each([
    ['Finance & Investing', true],
    ['finance & investing', true],
    ['FINANCE & INVESTING', true],
    ['Finance & investing ', false],
    ['Finance and Investing', false],
    ['Finance', false],
    ['', false],
    [null, false],
    [undefined, false],
  ])('for the category %j lists Stock Alerts last among the content: %s', (category, shown) => {
    const labels = contentLabels(category);
    expect(labels.at(-1) === 'Stock Alerts').toBe(shown);
    expect(labels.filter((label) => label === 'Stock Alerts')).toHaveLength(shown ? 1 : 0);
  });
});

describe('AdminNavigationMenu', () => {
  afterEach(() => localStorage.clear());

  it('marks only the exact route active, counts a collapsed section and badges the inbox', async () => {
    const menu = await ViewHarness.open(AdminNavigationMenu, '/app/admin/content', (shell) => {
      shell.selectedAdminCommunity.set(community('a'));
      shell.inboxAdminUnreadCount.set(4);
    });
    expect(menu.texts('a.active')).toEqual(['Posts & Media']);
    expect(menu.texts(`a[href="${ADMIN_INBOX_ROUTE}"] .badge`)).toEqual(['4 unread']);

    await menu.router.navigateByUrl('/app/admin/content/new');
    await menu.click('CONTENT');
    expect(menu.texts('a.active')).toEqual([]);
    expect(menu.texts('.section-toggle')).toContain('CONTENT 9 items');
    expect(menu.control('Posts & Media')).toBeUndefined();

    menu.shell.inboxAdminUnreadCount.set(0);
    await menu.settle();
    expect(menu.texts('.badge')).toEqual([]);
  });
});
