import { TestBed } from '@angular/core/testing';
import { NotificationEntry } from '../../realtime/notifications/notification-entry';
import { NotificationService } from '../../realtime/notifications/notification-service';
import { FIRST_LOOK_MS, MAX_LOOKS, NEXT_LOOK_MS, NotificationRouting } from './notification-routing';
import { ShellHarness, roomsAnswer } from './testing/shell-harness';

const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [HERE, THERE, ROOM, CONVERSATION] = [1, 2, 3, 4].map(gid);

describe('opening a notification', () => {
  let h: ShellHarness;
  let routing: NotificationRouting;
  let list: NotificationService;

  beforeEach(async () => {
    h = new ShellHarness();
    routing = TestBed.runInInjectionContext(() => new NotificationRouting());
    list = TestBed.inject(NotificationService);
    h.shell.fetchMyCommunities();
    h.expect('/community/mine').flush({
      success: true,
      communities: [
        { id: HERE, name: 'Here' },
        { id: THERE, name: 'There' },
      ],
    });
    h.shell.selectCommunity(h.shell.communities()[1]);
    await h.settle();
    h.answerAll('/chatrooms/sidebar', roomsAnswer());
  });

  afterEach(() => vi.useRealTimers());

  it('switches to the community of a mention, waits for its rooms and opens the room', async () => {
    const mention: NotificationEntry = {
      id: gid(10),
      type: 'mention',
      title: '@Mentioned in #general',
      isUnread: true,
      data: { communityId: THERE, roomId: ROOM, messageId: gid(9) },
    };
    list.setNotifications([mention]);
    vi.useFakeTimers();
    routing.open(mention);
    expect(list.unreadCount()).toBe(0);
    expect(h.shell.selectedCommunity().id).toBe(THERE);
    await vi.advanceTimersByTimeAsync(FIRST_LOOK_MS + 3 * NEXT_LOOK_MS);
    h.answerAll(`/community/${THERE}/chatrooms/sidebar`, roomsAnswer(gid(8), ROOM));
    await vi.advanceTimersByTimeAsync(NEXT_LOOK_MS);
    expect(h.shell.rooms.selectedRoom()?.id).toBe(ROOM);
    expect(h.shell.contentView()).toBe('room');
    expect(
      h.backend.match((r) => r.method === 'PATCH' && r.url.endsWith(`/notifications/${gid(10)}/read`)).length,
    ).toBe(1);
  });

  it('ignores a room entry of a community the user is not in', () => {
    routing.open({
      id: 'chat_r',
      type: 'chat',
      title: '#x',
      isUnread: true,
      data: { communityId: gid(77), roomId: ROOM },
    });
    expect(h.shell.selectedCommunity().id).toBe(HERE);
  });

  it('looks for a conversation that is not listed yet, and gives up after its last look', async () => {
    vi.useFakeTimers();
    routing.open({ id: 'dm_1', type: 'dm', title: 'Grace', isUnread: true, data: { roomId: CONVERSATION } });
    expect(h.shell.dmMode()).toBe(true);
    await vi.advanceTimersByTimeAsync(FIRST_LOOK_MS + (MAX_LOOKS - 1) * NEXT_LOOK_MS + 1000);
    expect(h.shell.dm.selectedConversation()).toBeNull();

    routing.open({ id: 'dm_2', type: 'dm', title: 'Grace', isUnread: true, data: { roomId: CONVERSATION } });
    await vi.advanceTimersByTimeAsync(FIRST_LOOK_MS);
    for (const req of h.backend.match((r) => r.url.endsWith('/dm/conversations'))) {
      req.flush({
        success: true,
        conversations: [
          {
            id: CONVERSATION,
            conversationId: CONVERSATION,
            otherUser: { userId: gid(5), firstName: 'Grace', lastName: 'Hopper' },
          },
        ],
      });
    }
    await vi.advanceTimersByTimeAsync(NEXT_LOOK_MS);
    expect(h.shell.dm.selectedConversation()?.id).toBe(CONVERSATION);
  });

  it.each([
    [{ communityId: THERE }, `/app/community/${THERE}/inbox`],
    [{ chatRoomId: `inbox_${THERE}_${gid(5)}` }, `/app/community/${THERE}/inbox`],
    [{}, `/app/community/${HERE}/inbox`],
  ])('an inbox entry with %j opens %s', async (data, url) => {
    routing.open({ id: 'inbox_1', type: 'inbox', title: 'Grace', isUnread: true, data });
    await h.settle();
    expect(h.router.url).toBe(url);
  });
});
