import { TestBed } from '@angular/core/testing';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { settings } from '../../../foundation/settings/settings';
import { NotificationEntry } from '../notification-entry';
import { NotificationService } from '../notification-service';
import { NotificationBell } from './notification-bell';

const READ_ALL = `${settings.apiUrl}/notifications/read-all`;

function entry(id: string, isUnread = true, extra: Partial<NotificationEntry> = {}): NotificationEntry {
  return { id, type: 'mention', title: `Title ${id}`, isUnread, ...extra };
}

async function openBell(entries: NotificationEntry[]) {
  const page = await PageHarness.open(NotificationBell, '/app');
  const service = TestBed.inject(NotificationService);
  service.setNotifications(entries);
  await page.settle();
  const bell = page.element.querySelector<HTMLButtonElement>('button.bell')!;
  const panel = () => page.element.querySelector('[role="dialog"]');
  const button = (text: string) =>
    [...page.element.querySelectorAll<HTMLButtonElement>('button')].find((b) => b.textContent?.trim() === text);
  const entryButtons = () => [...page.element.querySelectorAll<HTMLButtonElement>('button.entry')];
  return { page, service, bell, panel, button, entryButtons, open: () => (bell.click(), page.settle()) };
}

describe('NotificationBell', () => {
  it.each([
    [0, undefined, 'Notifications'],
    [9, '9', 'Notifications, 9 unread'],
    [10, '9+', 'Notifications, 10 unread'],
  ])('with %i unread shows the badge %j and is named %j', async (unread, badge, name) => {
    const entries = Array.from({ length: 12 }, (_, at) => entry(`n${at}`, at < unread));
    const { page, bell } = await openBell(entries);
    expect(page.text('.badge')).toBe(badge);
    expect(bell.getAttribute('aria-label')).toBe(name);
    expect(bell.title).toBe('Notifications');
  });

  it('lists the first five entries with a way to the rest, and offers mark-all only while something is unread', async () => {
    const { page, service, panel, button, entryButtons, open } = await openBell(
      Array.from({ length: 7 }, (_, at) => entry(`n${at}`, at === 6)),
    );
    await open();
    expect(panel()?.querySelector('h2')?.textContent).toBe('Notifications');
    expect(entryButtons().map((b) => b.querySelector('.title')?.textContent)).toEqual(
      ['n0', 'n1', 'n2', 'n3', 'n4'].map((id) => `Title ${id}`),
    );
    expect(button('View all notifications')).toBeDefined();
    expect(button('Mark all read')).toBeDefined();

    service.markAsRead('n6');
    await page.settle();
    expect(button('Mark all read')).toBeUndefined();

    service.setNotifications([]);
    await page.settle();
    expect(page.text('.empty')).toBe('No notifications yet');
    expect(entryButtons()).toEqual([]);
    expect(button('View all notifications')).toBeUndefined();
  });

  it('draws an entry with its image, else its initials on its colour, the default colour or "?"', async () => {
    const twoHoursAgo = new Date(Date.now() - 2 * 3_600_000).toISOString();
    const { entryButtons, open } = await openBell([
      entry('img', true, { avatarUrl: 'https://cdn.example/a.png', message: 'Hello there', timestamp: twoHoursAgo }),
      entry('own', false, { avatarColor: 'rgb(1, 2, 3)', avatarInitials: 'GH' }),
      entry('none', false),
    ]);
    await open();
    const [image, own, none] = entryButtons();
    expect(image.querySelector('img')?.getAttribute('src')).toBe('https://cdn.example/a.png');
    expect(image.querySelector('.message')?.textContent).toBe('Hello there');
    expect(image.querySelector('.time')?.textContent).toBe('2h ago');
    expect(image.classList.contains('unread') && image.querySelector('.dot') !== null).toBe(true);
    const avatars = [own, none].map((b) => b.querySelector<HTMLElement>('span.avatar')!);
    expect(avatars.map((a) => [a.textContent?.trim(), a.style.background])).toEqual([
      ['GH', 'rgb(1, 2, 3)'],
      ['?', 'rgb(88, 101, 242)'],
    ]);
    expect([own, none].some((b) => b.classList.contains('unread') || b.querySelector('.dot'))).toBe(false);
    expect([own, none].some((b) => b.querySelector('.time, .message'))).toBe(false);
  });

  it.each([
    ['an error status', { status: 500, statusText: 'Server Error' }, null],
    ['a refusal', { status: 200, statusText: 'OK' }, { success: false, message: 'No' }],
  ])('marks everything read at once, tells the service, and logs %s', async (_case, status, body) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { page, service, button, open } = await openBell([entry('a'), entry('b'), entry('c', false)]);
    await open();
    button('Mark all read')!.click();
    expect(service.unreadCount()).toBe(0);
    const request = page.backend.expectOne(READ_ALL);
    expect(request.request.method).toBe('PATCH');
    expect(errors).not.toHaveBeenCalled();
    request.flush(body, status);
    expect(errors).toHaveBeenCalledWith('Failed to mark all notifications as read', expect.anything());
    await page.settle();
    expect(page.text('.badge')).toBeUndefined();
    errors.mockRestore();
  });

  it('publishes a clicked entry and closes', async () => {
    const { service, panel, entryButtons, open, page } = await openBell([entry('a'), entry('b')]);
    const clicked: NotificationEntry[] = [];
    service.notificationClicked$.subscribe((e) => clicked.push(e));
    await open();
    entryButtons()[1].click();
    await page.settle();
    expect(clicked.map((e) => e.id)).toEqual(['b']);
    expect(panel()).toBeNull();
  });

  it('publishes the notifications page before going there, and closes', async () => {
    const { service, panel, button, open, page } = await openBell([entry('a')]);
    const published: [string, string][] = [];
    service.navLinkClicked$.subscribe((path) => published.push([path, page.router.url]));
    await open();
    button('View all notifications')!.click();
    await page.settle();
    expect(published).toEqual([['/app/notifications', '/app']]);
    expect(page.router.url).toBe('/app/notifications');
    expect(panel()).toBeNull();
  });
});
