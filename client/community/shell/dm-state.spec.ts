import { TestBed } from '@angular/core/testing';
import { ChatMessage } from '../../api/records/chat';
import { DmConversation } from '../../api/records/direct-message';
import { AuthService } from '../../foundation/session/auth-service';
import { RoomMessagesState, ROOM_POLL_MS } from '../../realtime/chat-room/room-messages/room-messages-state';
import { ShellHarness, roomsAnswer } from './testing/shell-harness';

const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [ME, GRACE, ALAN, OPEN, OTHER, ALSO_GRACE] = [1, 2, 3, 4, 5, 6].map(gid);

/** A conversation whose hub id differs from its REST id, as the client must not mix them up. */
const conversation = (id: string, userId: string, fields: Partial<DmConversation> = {}): DmConversation => ({
  id,
  conversationId: `hub-${id}`,
  otherUser: { userId, firstName: 'Grace', lastName: 'Hopper' },
  ...fields,
});

const incoming = (id: string, conversationId: string, fields: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  chatRoomId: `hub-${conversationId}`,
  communityId: 'dm',
  author: { userId: GRACE, firstName: 'Grace', lastName: 'Hopper' },
  content: id,
  createdAt: '2026-03-20T12:00:00Z',
  ...fields,
});

/** The shell in direct-message mode with `OPEN` open on its first page and the list loaded. */
async function openConversation(list: DmConversation[] = [conversation(OPEN, GRACE), conversation(OTHER, ALAN)]) {
  const h = new ShellHarness();
  TestBed.inject(AuthService).updateUser({ id: ME, email: 'me@example.com', firstName: 'Sam', lastName: 'Shaw' });
  const messages = TestBed.inject(RoomMessagesState);
  h.shell.dm.conversations.set(list);
  h.shell.selectConversation(list[0]);
  await h.settle();
  h.expect(`/dm/conversations/${OPEN}/messages`).flush({ success: true, messages: [incoming('m1', OPEN)] });
  return { h, messages, dm: h.shell.dm, ids: () => messages.messages().map((m) => m.id) };
}

/** Every open request to this path, as method names; they are answered no more. */
const take = (h: ShellHarness, path: string) =>
  h.backend.match((r) => r.url.endsWith(path)).map((r) => r.request.method);

describe('DmState', () => {
  afterEach(() => vi.useRealTimers());

  it('opens a conversation on its own channel: its page, its read mark, its hub group', async () => {
    const { h, messages, ids } = await openConversation();
    expect(ids()).toEqual(['m1']);
    expect(messages.current()?.messageRoomId).toBe(`hub-${OPEN}`);
    expect(take(h, `/dm/conversations/${OPEN}/read`)).toEqual(['POST']);
    expect(h.chat.calls).toContain(`joinDm ${OPEN}`);
  });

  it('merges live messages of the open conversation once, and marks another one unread', async () => {
    const { h, dm, ids } = await openConversation();
    take(h, '/read');
    expect(dm.receive(incoming('m2', OPEN), ME)).toBe(false);
    expect(dm.receive(incoming('m2', OPEN), ME)).toBe(false);
    expect(ids()).toEqual(['m1', 'm2']);
    expect(take(h, `/dm/conversations/${OPEN}/read`)).toEqual(['POST']);

    expect(dm.receive(incoming('x1', OTHER), ME)).toBe(true);
    expect(ids()).toEqual(['m1', 'm2']);
    expect(dm.conversations().map((c) => c.hasUnread ?? false)).toEqual([false, true]);
    expect(dm.unreadCount()).toBe(1);
    // Each arrival brings the list up to date.
    expect(take(h, '/dm/conversations')).toEqual(['GET', 'GET', 'GET']);
  });

  it('keeps a deleted message of the conversation, drawn as deleted', async () => {
    const { dm, messages } = await openConversation();
    dm.receive(incoming('m1', OPEN, { isDeleted: true }), ME);
    expect(messages.messages().map((m) => [m.id, m.isDeleted])).toEqual([['m1', true]]);
  });

  it('takes the open conversation from a reloaded list, kept read even where the list calls it unread', async () => {
    const { h, dm } = await openConversation();
    void dm.loadDmConversations();
    h.answerAll('/dm/conversations', {
      success: true,
      conversations: [
        conversation(OPEN, GRACE, { hasUnread: true, isBlocked: true }),
        conversation(OTHER, ALAN, { hasUnread: true }),
      ],
    });
    expect(dm.conversations().map((c) => c.hasUnread)).toEqual([false, true]);
    expect(dm.selectedConversation()).toMatchObject({ id: OPEN, hasUnread: false, isBlocked: true });
  });

  it('blocks every conversation with the person once the service agrees, and a refusal changes nothing', async () => {
    const list = [conversation(OPEN, GRACE), conversation(OTHER, ALAN), conversation(ALSO_GRACE, GRACE)];
    const { h, dm } = await openConversation(list);
    const blocked = () => [
      dm.selectedConversation()?.isBlocked ?? false,
      ...dm.conversations().map((c) => c.isBlocked ?? false),
    ];
    vi.spyOn(console, 'error').mockImplementation(() => undefined);

    dm.setBlocked(GRACE, true);
    h.expect(`/blocks/${GRACE}`, 'POST').flush({ success: false });
    dm.setBlocked(GRACE, true);
    h.expect(`/blocks/${GRACE}`, 'POST').flush({ message: 'down' }, { status: 500, statusText: 'Error' });
    expect(blocked()).toEqual([false, false, false, false]);

    dm.setBlocked(GRACE, true);
    h.expect(`/blocks/${GRACE}`, 'POST').flush({ success: true });
    expect(blocked()).toEqual([true, true, false, true]);
    dm.setBlocked(GRACE, false);
    h.expect(`/blocks/${GRACE}`, 'DELETE').flush({ success: true });
    expect(blocked()).toEqual([false, false, false, false]);
  });

  it('polls the open conversation every 15 s while the hub is down', async () => {
    vi.useFakeTimers();
    const h = new ShellHarness();
    h.chat.isConnected.set(false);
    h.shell.selectConversation(conversation(OPEN, GRACE));
    h.expect(`/dm/conversations/${OPEN}/messages`).flush({ success: true, messages: [incoming('m1', OPEN)] });
    await vi.advanceTimersByTimeAsync(ROOM_POLL_MS);
    h.expect(`/dm/conversations/${OPEN}/messages`).flush({
      success: true,
      messages: [incoming('m1', OPEN), incoming('m2', OPEN)],
    });
    expect(
      TestBed.inject(RoomMessagesState)
        .messages()
        .map((m) => m.id),
    ).toEqual(['m1', 'm2']);
    h.chat.isConnected.set(true);
    await vi.advanceTimersByTimeAsync(2 * ROOM_POLL_MS);
    h.backend.expectNone((r) => r.url.endsWith('/messages'));
  });

  it('puts a conversation away on leaving direct messages, but never an open room', async () => {
    const { h, dm, messages } = await openConversation();
    dm.leave();
    expect(messages.current()).toBeNull();

    h.shell.rooms.loadChatRooms(gid(8));
    await h.settle();
    h.answerAll('/chatrooms/sidebar', roomsAnswer(gid(9)));
    h.answerAll('/chatrooms/unread-state', { success: true, roomStates: [] });
    expect(messages.current()?.id).toBe(gid(9));
    dm.leave();
    expect(messages.current()?.id).toBe(gid(9));
  });
});

describe('starting a conversation with someone', () => {
  it.each<[string, object, boolean]>([
    [
      'opens the one the service answers with, in direct-message mode',
      { success: true, conversation: conversation(OPEN, GRACE) },
      true,
    ],
    ['does nothing when the answer has no conversation', { success: true }, false],
  ])('%s', async (_, answer, opened) => {
    const h = new ShellHarness();
    await h.go('/app/explore');
    h.shell.startConversation(GRACE);
    const start = h.expect('/dm/conversations', 'POST');
    expect(start.request.body).toEqual({ targetUserId: GRACE });
    start.flush(answer);
    await h.settle();
    expect([h.shell.dmMode(), h.shell.dm.selectedConversation()?.id ?? null]).toEqual([opened, opened ? OPEN : null]);
    expect(h.backend.match((r) => r.method === 'GET' && r.url.endsWith('/dm/conversations'))).toHaveLength(
      opened ? 1 : 0,
    );
  });
});
