import { ChatMessage } from '../../api/records/chat';
import { CommunityRole } from '../../api/records/community';
import { liveDirectMessage, mayAttachInDirectMessages, mayUseDirectMessages } from './dm-rules';

const roles = (...list: (CommunityRole | null | undefined)[]) => list.map((userRole) => ({ userRole }));

describe('who may use direct messages', () => {
  it.each<[string, ReturnType<typeof roles>, boolean, boolean]>([
    ['no community', [], false, false],
    ['plain memberships only, one without a role', roles(0, undefined, null), false, false],
    ['a paid membership beside plain ones', roles(0, 1), true, false],
    ['an administrator somewhere', roles(0, 2), true, true],
    ['an owner somewhere', roles(3), true, true],
  ])('%s: writes %s, attaches %s', (_, communities, writes, attaches) => {
    expect(mayUseDirectMessages(communities)).toBe(writes);
    expect(mayAttachInDirectMessages(communities)).toBe(attaches);
  });
});

describe('a direct message from the hub', () => {
  const ME = 'me';
  const OPEN = 'conversation-open';
  const message = (fields: Partial<ChatMessage> = {}): ChatMessage => ({
    id: 'm1',
    chatRoomId: 'conversation-other',
    communityId: 'dm',
    author: { userId: 'grace', firstName: 'Grace', lastName: 'Hopper' },
    content: 'hi',
    createdAt: '2026-03-20T12:00:00Z',
    ...fields,
  });

  it.each<[string, ChatMessage, string | null, [boolean, boolean, boolean]]>([
    [
      'for the open conversation is merged and raises nothing',
      message({ chatRoomId: OPEN }),
      OPEN,
      [true, false, false],
    ],
    [
      'of my own for the open conversation is merged',
      message({ chatRoomId: OPEN, author: { userId: ME, firstName: 'S', lastName: 'S' } }),
      OPEN,
      [true, false, false],
    ],
    [
      'deleted in the open conversation is merged',
      message({ chatRoomId: OPEN, isDeleted: true }),
      OPEN,
      [true, false, false],
    ],
    ['for another conversation marks it unread and notifies', message(), OPEN, [false, true, true]],
    [
      'with no conversation open marks it unread and notifies',
      message({ chatRoomId: OPEN }),
      null,
      [false, true, true],
    ],
    [
      'of my own elsewhere (another window) is no news',
      message({ author: { userId: ME, firstName: 'S', lastName: 'S' } }),
      OPEN,
      [false, false, false],
    ],
    ['edited elsewhere is no news', message({ editedAt: '2026-03-20T12:05:00Z' }), OPEN, [false, false, false]],
    ['deleted elsewhere is no news', message({ isDeleted: true }), OPEN, [false, false, false]],
    ['whose video became ready elsewhere is no news', message({ videoStatus: 3 }), OPEN, [false, false, false]],
    ['with a video still uploading elsewhere is news', message({ videoStatus: 1 }), OPEN, [false, true, true]],
  ])('%s', (_, incoming, open, [merge, markUnread, notify]) => {
    expect(liveDirectMessage(incoming, open, ME)).toEqual({ merge, markUnread, notify });
  });
});
