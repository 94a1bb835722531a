import { RoomMember } from '../../../api/records/chat';

/** How the composer finds the mention being typed and writes the chosen member's name in. */

/** The "@" being typed: where it stands and what follows it up to the caret. */
export interface MentionQuery {
  /** Index of the "@". */
  readonly start: number;
  /** The text between the "@" and the caret. */
  readonly query: string;
}

/** The composer's text after a mention was written in, and where the caret goes. */
export interface MentionInsertion {
  readonly text: string;
  readonly caret: number;
}

/**
 * The mention being typed at the caret, or null. The "@" must open the word the caret is in
 * and stand at the start or after a blank, so that an e-mail address does not open the list.
 */
export function mentionQueryAt(text: string, caret: number): MentionQuery | null {
  const before = text.slice(0, caret);
  const start = before.lastIndexOf('@');
  if (start < 0 || /\s/.test(before.slice(start + 1))) return null;
  if (start > 0 && !/\s/.test(before[start - 1])) return null;
  return { start, query: before.slice(start + 1) };
}

/**
 * Replaces the typed "@" and query by the member's full name and a blank, the caret after it.
 * When the text no longer holds the query where it was found (it changed meanwhile), nothing
 * is replaced and the caret goes to the end.
 */
export function insertMention(
  text: string,
  mention: MentionQuery,
  member: Pick<RoomMember, 'firstName' | 'lastName'>,
): MentionInsertion {
  const typed = `@${mention.query}`;
  if (text.slice(mention.start, mention.start + typed.length) !== typed) return { text, caret: text.length };
  const name = [member.firstName, member.lastName]
    .map((part) => part.trim())
    .filter(Boolean)
    .join(' ');
  const written = `@${name} `;
  return {
    text: text.slice(0, mention.start) + written + text.slice(mention.start + typed.length),
    caret: mention.start + written.length,
  };
}
