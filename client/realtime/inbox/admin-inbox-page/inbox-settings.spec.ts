import { Community } from '../../../api/records/community';
import { settings } from '../../../foundation/settings/settings';
import { C1, InboxHarness, inboxUrl } from '../testing/inbox-harness';
import { AdminPage, button } from '../testing/admin-fixtures';

const SETTINGS_URL = `${settings.apiUrl}/community/${C1}/settings`;

describe('InboxSettings', () => {
  afterEach(() => vi.useRealTimers());

  const COMMUNITY: Community = {
    id: C1,
    name: 'Engines',
    description: 'About engines',
    bannerColor: '#224466',
    category: 'Technology',
    supportInboxLabel: 'Ask Ada',
    userRole: 3,
  };

  async function withSettings(): Promise<AdminPage> {
    const page = await InboxHarness.admin(C1);
    page.shell.selectedAdminCommunity.set(COMMUNITY);
    await page.answer(page.expect(inboxUrl(C1)), { success: true, threads: [], unreadCount: 0 });
    return page;
  }

  const switchState = (page: AdminPage) => button(page, '[role="switch"]').getAttribute('aria-checked');

  it.each<[string, object, number, string, boolean]>([
    ['saved', { success: true, community: { ...COMMUNITY, supportInboxEnabled: false } }, 200, 'false', true],
    ['refused', { success: false, message: 'No' }, 200, 'true', false],
    ['failed', {}, 500, 'true', false],
  ])('the switch flips at once and sends the whole form; %s', async (_case, answer, status, after, replaced) => {
    const page = await withSettings();
    expect(page.texts('label[for="inbox-enabled"]')).toEqual(['Enable Support Inbox for members']);
    button(page, '[role="switch"]').click();
    await page.settle();
    expect(switchState(page)).toBe('false');
    expect(page.root.querySelector('#inbox-label')).toBeNull();
    const save = page.expect(SETTINGS_URL, 'PUT');
    expect(save.request.body).toEqual({
      name: 'Engines',
      description: 'About engines',
      bannerColor: '#224466',
      category: 'Technology',
      supportInboxEnabled: false,
      supportInboxLabel: 'Ask Ada',
    });
    await page.answer(save, answer, status);
    expect(switchState(page)).toBe(after);
    expect(page.shell.selectedAdminCommunity()!.supportInboxEnabled).toBe(replaced ? false : undefined);
  });

  it('saves the label 600 ms after the last change, an emptied one too, and explains what members see', async () => {
    const page = await withSettings();
    const label = page.root.querySelector<HTMLInputElement>('#inbox-label')!;
    expect([label.value, label.placeholder]).toEqual(['Ask Ada', 'Contact Creator']);
    expect(page.texts('.hint')).toEqual([
      'When enabled, members will see a "Ask Ada" link in your community sidebar, allowing them to send private support messages directly to you. When disabled, this link is hidden and members cannot initiate new conversations.',
    ]);
    page.fakeClock();
    await page.type('#inbox-label', 'Ask');
    await page.advance(400);
    await page.type('#inbox-label', '  ');
    await page.advance(599);
    expect(page.requests(SETTINGS_URL, 'PUT')).toEqual([]);
    expect(page.texts('.hint')[0]).toContain('see a "Contact Creator" link');
    await page.advance(1);
    const save = page.expect(SETTINGS_URL, 'PUT');
    expect(save.request.body).toMatchObject({ supportInboxEnabled: true, supportInboxLabel: '' });
    const saved = { ...COMMUNITY, supportInboxLabel: null };
    await page.answer(save, { success: true, community: saved });
    expect(page.shell.selectedAdminCommunity()).toEqual(saved);
    expect(label.value).toBe('  ');
  });

  it('saves a label still waiting when the page closes', async () => {
    const page = await withSettings();
    await page.type('#inbox-label', 'Help desk');
    page.fixture.destroy();
    expect(page.expect(SETTINGS_URL, 'PUT').request.body).toMatchObject({ supportInboxLabel: 'Help desk' });
  });
});
