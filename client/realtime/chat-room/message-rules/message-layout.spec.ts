import { MessageAuthor } from '../../../api/records/chat';
import {
  authorInitials,
  fileSizeText,
  messageTime,
  newDividerIndex,
  replySnippet,
  startsGroup,
  typingText,
} from './message-layout';

const ADA: MessageAuthor = { userId: 'user-ada', firstName: 'Ada', lastName: 'Lovelace' };
const GRACE: MessageAuthor = { userId: 'user-grace', firstName: 'Grace', lastName: 'Hopper' };
const START = Date.parse('2026-03-10T12:00:00Z');

function at(seconds: number, author = ADA, replyToMessageId: string | null = null) {
  return { author, createdAt: new Date(START + seconds * 1000).toISOString(), replyToMessageId };
}

// Built from local fields, so that the expectations hold in any time zone.
const local = (day: number, hour: number, minute: number) => new Date(2026, 2, day, hour, minute).toISOString();

describe('message layout', () => {
  it.each([
    ['the first message', null, at(0), true],
    ['the same author 300 s later', at(0), at(300), false],
    ['the same author 301 s later', at(0), at(301), true],
    ['another author at once', at(0), at(1, GRACE), true],
    ['a reply at once', at(0), at(1, ADA, 'message-1'), true],
    ['an unreadable time', at(0), { ...at(1), createdAt: 'soon' }, true],
  ])('draws a header for %s: %s', (_, previous, message, expected) => {
    expect(startsGroup(previous, message)).toBe(expected);
  });

  it.each([
    [local(10, 0, 5), 'Today at 12:05 AM'],
    [local(10, 12, 0), 'Today at 12:00 PM'],
    [local(10, 21, 59), 'Today at 9:59 PM'],
    [local(9, 9, 7), 'Yesterday at 9:07 AM'],
    [local(8, 23, 59), '03/08/2026'],
    [new Date(2025, 11, 31, 10, 0).toISOString(), '12/31/2025'],
    ['not a time', ''],
  ])('shows %s as %j', (createdAt, shown) => {
    expect(messageTime(createdAt, new Date(2026, 2, 10, 22, 30))).toBe(shown);
  });

  it('counts yesterday by the calendar across a month boundary', () => {
    expect(messageTime(new Date(2026, 1, 28, 23, 0).toISOString(), new Date(2026, 2, 1, 0, 30))).toBe(
      'Yesterday at 11:00 PM',
    );
  });

  it.each([
    ['Ada', 'Lovelace', 'AL'],
    ['élodie', '  smith', 'LS'],
    ['', 'hopper', 'H'],
    ['42', null, '?'],
  ])('writes the initials of %j %j as %j', (first, last, initials) => {
    expect(authorInitials(first, last)).toBe(initials);
  });

  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1048575, '1024.0 KB'],
    [1048576, '1.0 MB'],
    [5 * 1048576 + 104858, '5.1 MB'],
  ])('writes %i bytes as %j', (bytes, text) => {
    expect(fileSizeText(bytes)).toBe(text);
  });

  it('quotes 80 characters of a longer reply target', () => {
    expect(replySnippet('x'.repeat(80))).toBe('x'.repeat(80));
    expect(replySnippet('y'.repeat(81))).toBe(`${'y'.repeat(80)}...`);
  });

  it.each([
    [[], ''],
    [['Ada'], 'Ada is typing...'],
    [['Ada', 'Grace'], 'Ada and Grace are typing...'],
    [['Ada', 'Grace', 'Sam'], 'Ada, Grace and 1 other are typing...'],
    [['Ada', 'Grace', 'Sam', 'Alan'], 'Ada, Grace and 2 others are typing...'],
  ])('names typers %j', (names, text) => {
    expect(typingText(names)).toBe(text);
  });

  it.each([
    ['2026-03-10T12:00:30Z', 1],
    ['2026-03-10T12:00:00.000+00:00', 1],
    ['2026-03-10T11:00:00Z', 0],
    ['2026-03-10T12:01:00Z', -1],
    [null, -1],
    ['never', -1],
  ])('puts the new-messages line after a read at %j before message %i', (lastReadAt, index) => {
    const messages = [at(0), at(60)];
    expect(newDividerIndex(messages, lastReadAt)).toBe(index);
  });
});
