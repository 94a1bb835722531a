import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { provideRouter } from '@angular/router';
import { RouterTestingHarness } from '@angular/router/testing';
import { provideApi } from '../../../foundation/http/provide-api';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { settings } from '../../../foundation/settings/settings';
import { Notification } from '../../../api/records/notification';
import { NotificationEntry } from '../notification-entry';
import { NotificationService } from '../notification-service';
import { NotificationsPage } from './notifications-page';

const LIST_URL = `${settings.apiUrl}/notifications`;

const guid = (key: string) => `${key.repeat(8)}-0000-4000-8000-000000000000`;

function stored(key: string, isRead = false): Notification {
  return {
    id: guid(key),
    type: 'mention',
    title: `Title ${key}`,
    message: `Message ${key}`,
    avatarInitials: 'GH',
    createdAt: new Date(Date.now() - 5 * 60_000).toISOString(),
    isRead,
    roomId: `room-${key}`,
    communityId: 'community-1',
    messageId: `message-${key}`,
  };
}

type Page = PageHarness<NotificationsPage>;

function listRequest(page: Page, before: string | null = null): TestRequest {
  return page.backend.expectOne(
    (request) =>
      request.url === LIST_URL && request.params.get('pageSize') === '20' && request.params.get('before') === before,
  );
}

async function answer(request: TestRequest, page: Page, body: object, status = 200) {
  request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Server Error' });
  await page.settle();
}

async function openWith(...items: Notification[]): Promise<Page> {
  const page = await PageHarness.open(NotificationsPage, '/app/notifications');
  await answer(listRequest(page), page, { success: true, notifications: items, hasMore: false });
  return page;
}

const titles = (page: Page) => [...page.element.querySelectorAll('.item .title')].map((node) => node.textContent);
const unread = (page: Page) =>
  [...page.element.querySelectorAll('.item.unread .title')].map((node) => node.textContent);
const button = (page: Page, text: string) =>
  [...page.element.querySelectorAll('button')].find((node) => node.textContent?.trim() === text);

describe('NotificationsPage', () => {
  afterEach(() => vi.restoreAllMocks());

  it('loads the newest page, then appends older pages by the cursor', async () => {
    const page = await PageHarness.open(NotificationsPage, '/app/notifications');
    expect(page.text('.state')).toBe('Loading notifications...');
    await answer(listRequest(page), page, {
      success: true,
      notifications: [stored('a'), stored('b')],
      hasMore: true,
      nextCursor: 'c1',
    });
    expect(titles(page)).toEqual(['Title a', 'Title b']);
    expect(page.text('.item .time')).toBe('5m ago');

    button(page, 'Load more')!.click();
    await page.settle();
    const more = button(page, 'Loading...')!;
    expect(more.disabled).toBe(true);
    await answer(listRequest(page, 'c1'), page, {
      success: true,
      notifications: [stored('c')],
      hasMore: false,
      nextCursor: null,
    });
    expect(titles(page)).toEqual(['Title a', 'Title b', 'Title c']);
    expect(button(page, 'Load more')).toBeUndefined();
  });

  it('shows the empty state when there is nothing', async () => {
    const page = await openWith();
    expect([...page.element.querySelectorAll('.empty p')].map((node) => node.textContent)).toEqual([
      'No notifications yet',
      "When someone mentions you in a chat, you'll see it here.",
    ]);
    expect(button(page, 'Mark all as read')).toBeUndefined();
  });

  it('reloads on a click of its top-bar link and on arriving at exactly its address', async () => {
    const page = await openWith(stored('a'));
    const list = TestBed.inject(NotificationService);

    list.onNavLinkClick('/app/explore');
    await page.router.navigateByUrl('/app/notifications?tab=x');
    page.backend.expectNone(LIST_URL);

    list.onNavLinkClick('/app/notifications');
    await answer(listRequest(page), page, { success: true, notifications: [stored('b')] });
    expect(titles(page)).toEqual(['Title b']);

    await page.router.navigateByUrl('/app/notifications');
    await answer(listRequest(page), page, { success: true, notifications: [stored('c')] });
    expect(titles(page)).toEqual(['Title c']);
  });

  it('asks once when the router opens it', async () => {
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([{ path: 'app/notifications', component: NotificationsPage }]),
      ],
    });
    const harness = await RouterTestingHarness.create('/app/notifications');
    const backend = TestBed.inject(HttpTestingController);
    backend.expectOne((request) => request.url === LIST_URL).flush({ success: true, notifications: [stored('a')] });
    await harness.fixture.whenStable();
    expect(harness.routeNativeElement?.querySelector('.item .title')?.textContent).toBe('Title a');
  });

  it('offers a retry after a failed first load, and keeps the list when a later load fails', async () => {
    const page = await PageHarness.open(NotificationsPage, '/app/notifications');
    await answer(listRequest(page), page, { message: 'down' }, 500);
    expect(page.text('.failed p')).toBe('Could not load your notifications.');

    button(page, 'Retry')!.click();
    await answer(listRequest(page), page, {
      success: true,
      notifications: [stored('a')],
      hasMore: true,
      nextCursor: 'c1',
    });
    expect(titles(page)).toEqual(['Title a']);

    TestBed.inject(NotificationService).onNavLinkClick('/app/notifications');
    await answer(listRequest(page), page, { success: false });
    button(page, 'Load more')!.click();
    await answer(listRequest(page, 'c1'), page, {}, 500);
    expect(titles(page)).toEqual(['Title a']);
    expect(page.element.querySelector('.failed')).toBeNull();
    expect(button(page, 'Load more')!.disabled).toBe(false);
  });

  it.each([
    ['succeeds', { success: true }, 200, [], 0],
    ['fails', { message: 'down' }, 500, ['Title a'], 1],
    ['is refused', { success: false }, 200, ['Title a'], 1],
  ])('marks everything read only when the service %s', async (_case, body, status, stillUnread, bellUnread) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await openWith(stored('a'), stored('b', true));
    const list = TestBed.inject(NotificationService);
    list.setNotifications([{ id: guid('a'), type: 'mention', title: 'Title a', isUnread: true }]);

    button(page, 'Mark all as read')!.click();
    const request = page.backend.expectOne(`${LIST_URL}/read-all`);
    expect(request.request.method).toBe('PATCH');
    await answer(request, page, body, status);

    expect(unread(page)).toEqual(stillUnread);
    expect(list.unreadCount()).toBe(bellUnread);
    expect(logged.mock.calls.map((call) => call[0])).toEqual(
      bellUnread ? ['Failed to mark all notifications as read'] : [],
    );
  });

  it('marks an unread item read and asks the shell to open it; a read item is only opened', async () => {
    const page = await openWith(stored('a'), stored('b', true));
    const opened: NotificationEntry[] = [];
    TestBed.inject(NotificationService).notificationClicked$.subscribe((entry) => opened.push(entry));
    const items = page.element.querySelectorAll<HTMLButtonElement>('button.item');

    items[0].click();
    const read = page.backend.expectOne(`${LIST_URL}/${guid('a')}/read`);
    await answer(read, page, { message: 'gone' }, 500);
    items[1].click();
    await page.settle();
    page.backend.verify();

    expect(unread(page)).toEqual([]);
    expect(opened).toEqual([
      expect.objectContaining({
        id: guid('a'),
        isUnread: false,
        data: { roomId: 'room-a', communityId: 'community-1', messageId: 'message-a' },
      }),
      expect.objectContaining({
        id: guid('b'),
        isUnread: false,
        data: { roomId: 'room-b', communityId: 'community-1', messageId: 'message-b' },
      }),
    ]);
  });
});
