import { ChatMessage, MessageAuthor, RoomNotificationEvent } from '../../api/records/chat';
import { InboxMessage } from '../../api/records/inbox';
import { authorInitials, directMessageEntry, inboxEntry, mentionEntry, nameInitials } from './notification-rules';

const ME = 'user-me';
const GRACE: MessageAuthor = { userId: 'user-grace', firstName: 'Grace', lastName: 'Hopper', profileColor: '#123456' };

const ROOM_EVENT: RoomNotificationEvent = {
  roomId: 'room-1',
  roomName: 'general',
  communityId: 'community-1',
  authorName: 'Grace Hopper',
  messageSnippet: 'Hello @Ada',
  messageId: 'message-9',
};

function inboxMessage(author: MessageAuthor, content = 'Welcome aboard'): InboxMessage {
  return { id: 'inbox-7', communityId: 'community-1', author, content, createdAt: '2026-03-01T10:00:00Z' };
}

function directMessage(author: MessageAuthor, content = 'Lunch?'): ChatMessage {
  return {
    id: 'dm-3',
    chatRoomId: 'conversation-5',
    communityId: 'dm',
    author,
    content,
    createdAt: '2026-03-01T10:00:00Z',
  } as ChatMessage;
}

describe('notification rules', () => {
  it('makes every mention an entry of its own, stamped with its arrival when the event has no time', () => {
    const first = mentionEntry(ROOM_EVENT, new Date(1_000));
    const second = mentionEntry(ROOM_EVENT, new Date(2_000));
    expect([first.id, second.id]).toEqual(['mention_room-1_1000', 'mention_room-1_2000']);
    expect(first).toMatchObject({
      type: 'mention',
      title: '@Mentioned in #general',
      message: 'Grace Hopper: Hello @Ada',
      avatarColor: '#5865f2',
      avatarInitials: 'GH',
      timestamp: new Date(1_000).toISOString(),
      isUnread: true,
      data: { roomId: 'room-1', communityId: 'community-1', messageId: 'message-9' },
    });
    expect(mentionEntry({ ...ROOM_EVENT, timestamp: '2026-01-01T00:00:00Z' }, new Date()).timestamp).toBe(
      '2026-01-01T00:00:00Z',
    );
  });

  it.each([
    ['an inbox message', 'thread' as const, 'Grace Hopper'],
    ['a broadcast', 'broadcast' as const, 'Grace Hopper (Broadcast)'],
  ])('lists %s of someone else with the whole message as its data', (_case, kind, title) => {
    const message = inboxMessage(GRACE);
    expect(inboxEntry(message, ME, kind)).toEqual({
      id: 'inbox_inbox-7',
      type: 'inbox',
      title,
      message: 'Welcome aboard',
      avatarUrl: undefined,
      avatarColor: '#123456',
      avatarInitials: 'GH',
      timestamp: '2026-03-01T10:00:00Z',
      isUnread: true,
      data: message,
    });
  });

  it('raises nothing for the user’s own inbox messages, broadcasts and direct messages', () => {
    const mine = { ...GRACE, userId: ME };
    expect(inboxEntry(inboxMessage(mine), ME, 'thread')).toBeNull();
    expect(inboxEntry(inboxMessage(mine), ME, 'broadcast')).toBeNull();
    expect(directMessageEntry(directMessage(mine), ME)).toBeNull();
  });

  it('lists a direct message with its conversation and author', () => {
    expect(directMessageEntry(directMessage({ ...GRACE, lastName: '', profileColor: null }), ME)).toMatchObject({
      id: 'dm_dm-3',
      type: 'dm',
      title: 'Grace',
      avatarColor: '#5865f2',
      avatarInitials: 'G',
      isUnread: true,
      data: { roomId: 'conversation-5', otherUser: { ...GRACE, lastName: '', profileColor: null } },
    });
    expect(directMessageEntry(directMessage({ ...GRACE, firstName: ' ', lastName: '' }), ME)?.title).toBe('Unknown');
  });

  it.each([
    ['70 characters stay whole', 'a'.repeat(70), 'a'.repeat(70)],
    ['80 characters stay whole', 'b'.repeat(80), 'b'.repeat(80)],
    ['100 characters are cut to 80', 'c'.repeat(100), `${'c'.repeat(80)}...`],
    ['an emoji on the edge stays whole', `${'d'.repeat(79)}🎉🎉`, `${'d'.repeat(79)}🎉...`],
  ])('previews message text: %s', (_case, content, shown) => {
    expect(inboxEntry(inboxMessage(GRACE, content), ME, 'thread')?.message).toBe(shown);
    expect(directMessageEntry(directMessage(GRACE, content), ME)?.message).toBe(shown);
  });

  it.each([
    ['Grace Hopper', 'GH'],
    ['ada', 'A'],
    ['Mary Ann Smith', 'MA'],
    ['  Élodie  (Sam) ', 'LS'],
    ['42 Zed', 'Z'],
    ['', '?'],
    ['李 明', '?'],
  ])('names %j with the initials %j', (name, initials) => {
    expect(nameInitials(name)).toBe(initials);
  });

  it.each([
    ['Grace', 'Hopper', 'GH'],
    ['mary ann', 'smith', 'MS'],
    ['', 'hopper', 'H'],
    ['Élodie', '', 'L'],
    ['', '', '?'],
  ])('gives the author %j %j the initials %j', (firstName, lastName, initials) => {
    expect(authorInitials({ firstName, lastName })).toBe(initials);
  });
});
