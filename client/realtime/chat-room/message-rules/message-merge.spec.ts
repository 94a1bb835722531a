import { ChatMessage, MessageAuthor, ReactionSummary } from '../../../api/records/chat';
import {
  LocalMessage,
  discardLocal,
  markFailed,
  markSending,
  mergeLive,
  mergePolled,
  prependOlder,
  replaceSent,
  toggleReactionLocally,
} from './message-merge';

const ME: MessageAuthor = { userId: 'user-me', firstName: 'Sam', lastName: 'Rivera' };
const GRACE: MessageAuthor = { userId: 'user-grace', firstName: 'Grace', lastName: 'Hopper' };

function message(id: string, fields: Partial<LocalMessage> = {}): LocalMessage {
  return {
    id,
    chatRoomId: 'room-1',
    communityId: 'community-1',
    author: ME,
    content: `text of ${id}`,
    createdAt: '2026-03-10T12:00:00Z',
    ...fields,
  };
}

const ids = (list: readonly ChatMessage[]) => list.map((m) => m.id);

describe('message merge', () => {
  const sending = message('__optimistic_1', { content: 'hi', sendState: 'sending' });
  const failed = message('__optimistic_2', { content: 'hi', sendState: 'failed' });
  const second = message('__optimistic_3', { content: 'hi', sendState: 'sending' });
  const LIST = [message('a'), message('b', { author: GRACE }), sending, failed, second];

  it.each<[string, ChatMessage, string[], boolean]>([
    [
      'a known id overwrites',
      message('b', { author: GRACE, content: 'edited' }),
      ['a', 'b', ...ids(LIST.slice(2))],
      false,
    ],
    ['a deleted known id is removed', message('a', { isDeleted: true }), ['b', ...ids(LIST.slice(2))], false],
    ['a deleted unknown id is ignored', message('z', { isDeleted: true }), ids(LIST), false],
    ['someone else keeps the local copies', message('c', { author: GRACE, content: 'hi' }), [...ids(LIST), 'c'], true],
    [
      'the echo of a send takes its oldest copy',
      message('c', { content: 'hi' }),
      ['a', 'b', failed.id, second.id, 'c'],
      true,
    ],
    ['other text of mine keeps them', message('c', { content: 'other' }), [...ids(LIST), 'c'], true],
  ])('live: %s', (_, incoming, expectedIds, appended) => {
    const result = mergeLive(LIST, incoming);
    expect(ids(result.list)).toEqual(expectedIds);
    expect(result.appended).toBe(appended);
    expect(ids(LIST)).toEqual(['a', 'b', sending.id, failed.id, second.id]);
  });

  it('live: where deleted messages are kept, a deletion marks the known one and still ignores an unknown one', () => {
    const { list, appended } = mergeLive(LIST, message('a', { isDeleted: true }), true);
    expect([ids(list), list[0].isDeleted, appended]).toEqual([ids(LIST), true, false]);
    expect(ids(mergeLive(LIST, message('z', { isDeleted: true }), true).list)).toEqual(ids(LIST));
  });

  it('live: an edit takes the received fields and keeps the rest', () => {
    const known = message('a', { reactions: [{ emoji: '👍', count: 1, userIds: ['user-grace'] }] });
    const { list } = mergeLive([known], message('a', { content: 'edited', editedAt: '2026-03-10T12:05:00Z' }));
    expect(list[0]).toEqual({ ...known, content: 'edited', editedAt: '2026-03-10T12:05:00Z' });
  });

  it('puts an older page in front without repeating known messages', () => {
    expect(ids(prependOlder([message('c'), message('d')], [message('a'), message('b'), message('c')]))).toEqual([
      'a',
      'b',
      'c',
      'd',
    ]);
  });

  it('appends polled messages in the page order and replaces the reactions of known ones', () => {
    const thumbs: ReactionSummary[] = [{ emoji: '👍', count: 2, userIds: ['user-me', 'user-grace'] }];
    const known = message('a', { content: 'kept', reactions: [{ emoji: '🎉', count: 1, userIds: ['user-me'] }] });
    const result = mergePolled(
      [known],
      [message('c'), message('a', { content: 'ignored', reactions: thumbs }), message('b')],
    );
    expect(ids(result.list)).toEqual(['a', 'c', 'b']);
    expect(result.list[0]).toEqual({ ...known, reactions: thumbs });
    expect(result.appended).toBe(true);
    expect(mergePolled(result.list, [message('b')]).appended).toBe(false);
  });

  it.each<[string, ReactionSummary[] | undefined, ReactionSummary[]]>([
    ['first reaction', undefined, [{ emoji: '👍', count: 1, userIds: ['user-me'] }]],
    [
      'joins others',
      [{ emoji: '👍', count: 1, userIds: ['user-grace'] }],
      [{ emoji: '👍', count: 2, userIds: ['user-grace', 'user-me'] }],
    ],
    [
      'takes back, others stay',
      [{ emoji: '👍', count: 2, userIds: ['user-grace', 'user-me'] }],
      [{ emoji: '👍', count: 1, userIds: ['user-grace'] }],
    ],
    [
      'takes back the last, summary goes',
      [
        { emoji: '👍', count: 1, userIds: ['user-me'] },
        { emoji: '🎉', count: 1, userIds: ['user-grace'] },
      ],
      [{ emoji: '🎉', count: 1, userIds: ['user-grace'] }],
    ],
    [
      'another emoji is added after',
      [{ emoji: '🎉', count: 1, userIds: ['user-grace'] }],
      [
        { emoji: '🎉', count: 1, userIds: ['user-grace'] },
        { emoji: '👍', count: 1, userIds: ['user-me'] },
      ],
    ],
  ])('toggles a reaction: %s', (_, reactions, expected) => {
    expect(toggleReactionLocally(message('a', { reactions }), '👍', 'user-me').reactions).toEqual(expected);
  });

  it.each([
    ['the stored copy is appended', [message('a'), sending], ['a', 'c']],
    ['the hub brought it first', [message('a'), message('c'), sending], ['a', 'c']],
  ])('replaces a sent copy: %s', (_, list, expected) => {
    expect(ids(replaceSent(list, sending.id, message('c')))).toEqual(expected);
  });

  it('keeps a failed send, with the reason the service gave, until it is retried or discarded', () => {
    const list = [message('a'), sending];
    const failedList = markFailed(list, sending.id, 'You cannot send messages to this user.');
    expect([failedList[1].sendState, failedList[1].sendError]).toEqual([
      'failed',
      'You cannot send messages to this user.',
    ]);
    expect(markFailed(list, sending.id, '')[1].sendError).toBeUndefined();
    expect(markSending(failedList, sending.id)[1].sendError).toBeUndefined();
    expect(ids(mergeLive(failedList, message('c', { content: 'hi' })).list)).toEqual(['a', sending.id, 'c']);
    expect(markSending(failedList, sending.id)[1].sendState).toBe('sending');
    expect(ids(discardLocal(failedList, sending.id))).toEqual(['a']);
    expect(markFailed(list, 'a')).toEqual(list);
    expect(ids(discardLocal(list, 'a'))).toEqual(['a', sending.id]);
  });
});
