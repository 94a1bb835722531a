import { signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Subject } from 'rxjs';
import { RoomNotificationEvent } from '../../api/records/chat';
import { InboxMessage } from '../../api/records/inbox';
import { AuthService } from '../../foundation/session/auth-service';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { provideApi } from '../../foundation/http/provide-api';
import { settings } from '../../foundation/settings/settings';
import { ChatService } from '../chat-service/chat-service';
import { LiveNotifications, REMEMBERED_SYSTEM_NOTIFICATIONS } from './live-notifications';
import { NotificationService } from './notification-service';

class FakeHub {
  readonly chatRoomNotification$ = new Subject<RoomNotificationEvent>();
  readonly mentionNotification$ = new Subject<RoomNotificationEvent>();
  readonly inboxMessageReceived$ = new Subject<InboxMessage>();
  readonly inboxBroadcastReceived$ = new Subject<InboxMessage>();
}

function roomEvent(snippet: string, roomId = 'room-1'): RoomNotificationEvent {
  return {
    roomId,
    roomName: 'general',
    communityId: 'community-1',
    authorName: 'Grace Hopper',
    messageSnippet: snippet,
    timestamp: '2026-03-01T10:00:00Z',
  };
}

function inboxMessage(id: string, userId: string): InboxMessage {
  const author = { userId, firstName: 'Grace', lastName: 'Hopper' };
  return { id, communityId: 'community-1', author, content: 'Hi', createdAt: '2026-03-01T10:00:00Z' };
}

function setUp() {
  const hub = new FakeHub();
  const sendNotification = vi.fn((_title: string, _body: string, _tag?: string) => Promise.resolve());
  TestBed.configureTestingModule({
    providers: [
      LiveNotifications,
      provideHttpClient(),
      provideHttpClientTesting(),
      provideApi(),
      { provide: ChatService, useValue: hub },
      { provide: DesktopBridgeService, useValue: { sendNotification } },
      { provide: AuthService, useValue: { user: signal({ id: 'user-me', email: 'ada@example.com' }) } },
    ],
  });
  const live = TestBed.inject(LiveNotifications);
  const list = TestBed.inject(NotificationService);
  const shown = () => sendNotification.mock.calls.map(([title, body, tag]) => ({ title, body, tag }));
  return { hub, live, list, shown, backend: TestBed.inject(HttpTestingController) };
}

describe('LiveNotifications', () => {
  afterEach(() => vi.restoreAllMocks());

  it('keeps one entry per busy room until it is read, then replaces it in place and tells again', () => {
    const { hub, live, list, shown } = setUp();
    live.connect();
    hub.chatRoomNotification$.next(roomEvent('first'));
    hub.chatRoomNotification$.next(roomEvent('second'));
    hub.mentionNotification$.next({ ...roomEvent('@Ada look', 'room-2') });

    expect(list.notifications().map((entry) => entry.id)).toEqual([
      expect.stringMatching(/^mention_room-2_/),
      'chat_room-1',
    ]);
    expect(list.notifications()[1]).toMatchObject({
      title: '#general',
      message: 'Grace Hopper: first',
      isUnread: true,
    });
    expect(shown()).toEqual([
      { title: '#general', body: 'Grace Hopper: first', tag: 'chat_room-1' },
      { title: '@Mentioned in #general', body: 'Grace Hopper: @Ada look', tag: list.notifications()[0].id },
    ]);

    list.markAsRead('chat_room-1');
    hub.chatRoomNotification$.next(roomEvent('third'));
    expect(list.notifications()[1]).toMatchObject({
      id: 'chat_room-1',
      message: 'Grace Hopper: third',
      isUnread: true,
    });
    expect(list.notifications()).toHaveLength(2);
    expect(shown().at(-1)).toEqual({ title: '#general', body: 'Grace Hopper: third', tag: 'chat_room-1' });
  });

  it('raises nothing for the room the user is looking at', () => {
    const { hub, live, list, shown } = setUp();
    live.isRoomOnScreen = (roomId) => roomId === 'room-1';
    live.connect();
    hub.chatRoomNotification$.next(roomEvent('seen'));
    hub.chatRoomNotification$.next(roomEvent('elsewhere', 'room-2'));
    expect(list.notifications().map((entry) => entry.id)).toEqual(['chat_room-2']);
    expect(shown()).toHaveLength(1);
  });

  it('subscribes once however often it connects, and stops at disconnect', () => {
    const { hub, live, list, shown } = setUp();
    live.connect();
    live.connect();
    hub.inboxMessageReceived$.next(inboxMessage('m1', 'user-grace'));
    hub.inboxBroadcastReceived$.next(inboxMessage('m2', 'user-grace'));
    hub.inboxMessageReceived$.next(inboxMessage('m3', 'user-me'));
    expect(list.notifications().map((entry) => entry.title)).toEqual(['Grace Hopper (Broadcast)', 'Grace Hopper']);
    expect(shown()).toHaveLength(2);

    live.disconnect();
    hub.inboxMessageReceived$.next(inboxMessage('m4', 'user-grace'));
    expect(list.notifications()).toHaveLength(2);
  });

  it('lists two mentions of the same millisecond as two entries', () => {
    const { hub, live, list } = setUp();
    vi.spyOn(Date, 'now').mockReturnValue(5_000);
    live.connect();
    hub.mentionNotification$.next(roomEvent('@Ada one'));
    hub.mentionNotification$.next(roomEvent('@Ada two'));
    expect(new Set(list.notifications().map((entry) => entry.id)).size).toBe(2);
  });

  it('finds the entry behind a system notification after a refill, for the newest ones only', () => {
    const { hub, live, list, backend } = setUp();
    live.connect();
    hub.chatRoomNotification$.next(roomEvent('first'));
    live.refreshFromService();
    backend.expectOne(`${settings.apiUrl}/notifications`).flush({ success: true, notifications: [] });
    expect(list.notifications()).toEqual([]);
    expect(live.raised('chat_room-1')).toMatchObject({ title: '#general', message: 'Grace Hopper: first' });

    for (let i = 0; i < REMEMBERED_SYSTEM_NOTIFICATIONS; i++) {
      live.raise({ id: `dm_${i}`, type: 'dm', title: 'Grace', isUnread: true });
    }
    expect(live.raised('chat_room-1')).toBeUndefined();
    expect(live.raised('dm_0')).toBeDefined();
  });

  it('refills the list from the service and keeps it when the service fails', () => {
    const { live, list, backend } = setUp();
    list.setNotifications([{ id: 'chat_room-1', type: 'chat', title: '#general', isUnread: true }]);
    const url = `${settings.apiUrl}/notifications`;

    live.refreshFromService();
    backend.expectOne(url).flush({ message: 'down' }, { status: 500, statusText: 'Server Error' });
    expect(list.notifications().map((entry) => entry.id)).toEqual(['chat_room-1']);

    live.refreshFromService();
    const stored = {
      id: 'n1',
      type: 'mention',
      title: 'T',
      createdAt: '2026-03-01T10:00:00Z',
      isRead: true,
      roomId: 'r',
    };
    backend.expectOne(url).flush({ success: true, notifications: [stored], hasMore: false });
    expect(list.notifications()).toEqual([
      expect.objectContaining({
        id: 'n1',
        timestamp: stored.createdAt,
        isUnread: false,
        data: expect.objectContaining({ roomId: 'r' }),
      }),
    ]);
  });
});
