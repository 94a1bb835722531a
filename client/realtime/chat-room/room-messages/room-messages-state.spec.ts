import { ChatMessage, TypingUser } from '../../../api/records/chat';
import { MAX_KEPT_MESSAGES } from './message-window';
import { ROOM_PAGE_SIZE, ROOM_POLL_MS, TYPING_EXPIRY_MS } from './room-messages-state';
import { COMMUNITY, OTHER_ROOM, ROOM, RoomHarness, stored } from './testing';

const page = (from: number, to: number) =>
  Array.from({ length: to - from }, (_, i) => stored(`m${from + i}`, from + i));

describe('RoomMessagesState', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('opens with the first page, marks the room read at its newest message and clears its unread mark', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: [stored('a', 1), stored('b', 2)], hasMore: true, oldestTimestamp: 'T1' }, 'R');
    expect(h.ids()).toEqual(['a', 'b']);
    expect([h.messages.hasMore(), h.messages.cursor(), h.messages.dividerTime()]).toEqual([true, 'T1', 'R']);
    expect(h.expect(`/chatrooms/${ROOM}/read`, 'PUT').request.body).toEqual({
      lastMessageTimestamp: stored('b', 2).createdAt,
    });
    expect(h.shell.rooms.unreadRoomIds().has(ROOM)).toBe(false);
  });

  it('pages back through a 120-message room 50, 50, 20 and then asks no more', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: page(70, 120), hasMore: true, oldestTimestamp: 'c70' });
    const pages: [string, ChatMessage[], boolean, string | null][] = [
      ['c70', page(20, 70), true, 'c20'],
      ['c20', page(0, 20), false, null],
    ];
    for (const [before, messages, hasMore, cursor] of pages) {
      const loaded = h.messages.loadOlder();
      const request = h.expect(`/chatrooms/${ROOM}/messages`);
      expect(request.request.params.get('before')).toBe(before);
      expect(request.request.params.get('pageSize')).toBe(String(ROOM_PAGE_SIZE));
      request.flush({ success: true, messages, hasMore, oldestTimestamp: cursor });
      expect(await loaded).toBe(true);
    }
    expect(h.ids()).toEqual(page(0, 120).map((m) => m.id));
    expect(await h.messages.loadOlder()).toBe(false);
    h.backend.expectNone((r) => r.url.endsWith('/messages'));
  });

  it('keeps a bounded window while the reader goes far back, and fetches the newer messages again going down', async () => {
    const h = new RoomHarness();
    const newest = 1000;
    await h.openRoom({ messages: page(newest - 50, newest), hasMore: true, oldestTimestamp: 'c' });
    // Seven older pages: beyond the window, the newest messages go, a page at a time.
    for (let top = newest - 50; top > newest - 400; top -= 50) {
      const loaded = h.messages.loadOlder();
      h.expect(`/chatrooms/${ROOM}/messages`).flush({
        success: true,
        messages: page(top - 50, top),
        hasMore: true,
        oldestTimestamp: 'c',
      });
      await loaded;
      expect(h.messages.messages().length).toBeLessThanOrEqual(MAX_KEPT_MESSAGES);
    }
    expect(h.ids()).toEqual(page(newest - 400, newest - 100).map((m) => m.id));
    expect(h.messages.hasNewer()).toBe(true);

    // A message said meanwhile does not land among old ones; it comes with the newest chunk.
    h.messages.receive(stored('fresh', newest + 1));
    expect(h.ids()).not.toContain('fresh');

    // Going down: the chunk let go last comes back first, asked for before the one after it.
    const first = h.messages.loadNewer();
    const request = h.expect(`/chatrooms/${ROOM}/messages`);
    expect(request.request.params.get('before')).toBe(stored(`m${newest - 50}`, newest - 50).createdAt);
    expect(request.request.params.get('pageSize')).toBe('50');
    request.flush({ success: true, messages: page(newest - 100, newest - 50) });
    expect(await first).toBe(true);
    expect(h.ids()).toEqual(page(newest - 350, newest - 50).map((m) => m.id));
    expect([h.messages.hasMore(), h.messages.cursor()]).toEqual([
      true,
      stored(`m${newest - 350}`, newest - 350).createdAt,
    ]);

    const last = h.messages.loadNewer();
    const newestPage = h.expect(`/chatrooms/${ROOM}/messages`);
    expect(newestPage.request.params.get('before')).toBeNull();
    newestPage.flush({ success: true, messages: [...page(newest - 50, newest), stored('fresh', newest + 1)] });
    await last;
    expect(h.ids().slice(-2)).toEqual([`m${newest - 1}`, 'fresh']);
    expect(h.messages.hasNewer()).toBe(false);
  });

  it('brings the list back to the present for a message written far back, keeping local copies', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: page(650, 700), hasMore: true, oldestTimestamp: 'c' });
    for (let top = 650; top > 300; top -= 50) {
      const loaded = h.messages.loadOlder();
      h.expect(`/chatrooms/${ROOM}/messages`).flush({
        success: true,
        messages: page(top - 50, top),
        hasMore: true,
        oldestTimestamp: 'c',
      });
      await loaded;
    }
    expect(h.messages.hasNewer()).toBe(true);
    const local = { ...stored('__optimistic_1', 701), sendState: 'failed' as const };
    h.messages.messages.update((list) => [...list, local]);
    h.messages.jumpToNewest();
    expect(h.ids()).toEqual(['__optimistic_1']);
    h.expect(`/chatrooms/${ROOM}/messages`).flush({ success: true, messages: page(650, 700), hasMore: true });
    expect(h.ids()).toEqual([...page(650, 700).map((m) => m.id), '__optimistic_1']);
    expect(h.messages.hasNewer()).toBe(false);
  });

  it('merges live messages of the open room only, and marks the room read for new ones', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: [stored('a', 1), stored('b', 2)] });
    h.take('/read');
    h.messages.receive(stored('a', 1, { content: 'edited' }));
    h.messages.receive(stored('b', 2, { isDeleted: true }));
    h.messages.receive(stored('x', 3, { chatRoomId: OTHER_ROOM }));
    h.messages.receive(stored('y', 3, { communityId: 'dm' }));
    expect(h.take('/read')).toEqual([]);
    h.messages.receive(stored('c', 4));
    expect(h.messages.messages().map((m) => `${m.id}:${m.content}`)).toEqual(['a:edited', 'c:c']);
    expect(h.take('/read')).toEqual(['PUT']);
  });

  it('replaces reactions from the hub and scrolls only when the reader is at the bottom', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: [stored('a', 1)] });
    const scrolls: number[] = [];
    h.messages.scrollToBottom$.subscribe(() => scrolls.push(1));
    const reactions = [{ emoji: '👍', count: 2, userIds: ['p', 'q'] }];
    h.messages.applyReactions({ id: 'a', reactions });
    h.messages.setNearBottom(false);
    h.messages.applyReactions({ id: 'a', reactions: [] });
    expect(scrolls.length).toBe(1);
    expect(h.messages.messages()[0].reactions).toEqual([]);
  });

  it.each<[string, boolean, boolean, number]>([
    ['the hub is down and the window visible', false, false, 1],
    ['the hub is connected', true, false, 0],
    ['the window is hidden', false, true, 0],
  ])('polls the open room every 15 s only while %s', async (_, connected, hidden, polls) => {
    vi.useFakeTimers();
    const h = new RoomHarness();
    h.chat.isConnected.set(connected);
    vi.spyOn(document, 'hidden', 'get').mockReturnValue(hidden);
    const opened = h.openRoom({ messages: [stored('a', 1)] });
    await vi.advanceTimersByTimeAsync(10);
    await opened;
    h.take('/read');
    await vi.advanceTimersByTimeAsync(ROOM_POLL_MS);
    const requests = h.backend.match((r) => r.url.endsWith(`/chatrooms/${ROOM}/messages`));
    expect(requests.length).toBe(polls);
    for (const r of requests) r.flush({ success: true, messages: [stored('a', 1), stored('b', 2)] });
    expect(h.ids()).toEqual(polls ? ['a', 'b'] : ['a']);
  });

  it('stops polling once the hub is back, and pauses while the window is hidden', async () => {
    vi.useFakeTimers();
    const h = new RoomHarness();
    h.chat.isConnected.set(false);
    const opened = h.openRoom({ messages: [] });
    await vi.advanceTimersByTimeAsync(10);
    await opened;
    h.shell.rooms.pause();
    await vi.advanceTimersByTimeAsync(ROOM_POLL_MS);
    expect(h.take('/messages')).toEqual([]);
    h.shell.rooms.resume();
    await vi.advanceTimersByTimeAsync(ROOM_POLL_MS);
    expect(h.take('/messages')).toEqual(['GET pageSize=50']);
    h.chat.isConnected.set(true);
    await vi.advanceTimersByTimeAsync(2 * ROOM_POLL_MS);
    expect(h.take('/messages')).toEqual([]);
  });

  it('catches up after the hub was away: changed messages update, missed ones join in time order', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: [stored('a', 1), stored('b', 2)] });
    h.messages.refreshNewest();
    h.answerAll(`/chatrooms/${ROOM}/messages`, {
      success: true,
      messages: [stored('b', 2, { content: 'edited' }), stored('c', 3), stored('d', 4)],
    });
    expect(h.messages.messages().map((m) => `${m.id}:${m.content}`)).toEqual(['a:a', 'b:edited', 'c:c', 'd:d']);
  });

  it('names typers until 5 s after their latest signal, and forgets them when the room changes', async () => {
    vi.useFakeTimers();
    const h = new RoomHarness();
    const opened = h.openRoom({ messages: [] });
    await vi.advanceTimersByTimeAsync(10);
    await opened;
    const names = () => h.messages.typingUsers().map((u) => u.firstName);
    h.messages.typing({ userId: 'ann', firstName: 'Ann' });
    h.messages.typing({ userId: 'bob', firstName: 'Bob' });
    await vi.advanceTimersByTimeAsync(TYPING_EXPIRY_MS - 1000);
    h.messages.typing({ userId: 'ann', firstName: 'Ann' });
    expect(names()).toEqual(['Bob', 'Ann']);
    await vi.advanceTimersByTimeAsync(1000);
    expect(names()).toEqual(['Ann']);
    h.shell.selectRoom({ id: OTHER_ROOM, name: 'other' });
    expect(names()).toEqual([]);
    expect(h.messages.current()?.communityId).toBe(COMMUNITY);
  });

  it('names only typers of the open room where the hub says where they type', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: [] });
    const signals: TypingUser[] = [
      { userId: 'cy', firstName: 'Cy', roomId: OTHER_ROOM },
      { userId: 'dee', firstName: 'Dee', conversationId: 'some-conversation' },
      { userId: 'eve', firstName: 'Eve', roomId: ROOM },
      { userId: 'fay', firstName: 'Fay' },
    ] as TypingUser[];
    for (const signal of signals) h.messages.typing(signal);
    expect(h.messages.typingUsers().map((u) => u.firstName)).toEqual(['Eve', 'Fay']);
  });

  it('lets the oldest pages go once a reader at the bottom holds more than the kept window', async () => {
    const h = new RoomHarness();
    await h.openRoom({ messages: page(0, 50) });
    h.messages.setNearBottom(false);
    h.messages.messages.set(page(0, 400));
    h.messages.setNearBottom(true);
    expect(h.messages.messages().length).toBe(300);
    expect(h.ids()[0]).toBe('m100');
    expect([h.messages.hasMore(), h.messages.cursor()]).toEqual([true, stored('m100', 100).createdAt]);
  });
});
