import { ChatMessage } from '../../../api/records/chat';
import { authorInitials as initialsOf, preview } from '../../notifications/notification-rules';

/** How the room view lays out its messages: headers, times, sizes and the lines around them. */

/** Longest pause between two messages of one author that still continues the same group. */
export const GROUP_GAP_MS = 300_000;

const KILOBYTE = 1024;
const MEGABYTE = 1024 * 1024;

type Grouped = Pick<ChatMessage, 'author' | 'createdAt' | 'replyToMessageId'>;

/**
 * True when the message is drawn with its author's name and picture. A reply always is, since
 * it shows what it answers above itself; an unreadable time starts a group rather than hide who
 * wrote the message under someone else's header.
 */
export function startsGroup(previous: Grouped | null | undefined, message: Grouped): boolean {
  if (!previous || message.replyToMessageId) return true;
  if (previous.author.userId !== message.author.userId) return true;
  const gap = Date.parse(message.createdAt) - Date.parse(previous.createdAt);
  return !(gap <= GROUP_GAP_MS);
}

/**
 * The time shown beside a message: "Today at 3:05 PM", "Yesterday at 9:41 AM", else
 * "03/07/2026". Days are the reader's own calendar days, not 24-hour spans.
 */
export function messageTime(createdAt: string, now: Date = new Date()): string {
  const at = new Date(createdAt);
  if (Number.isNaN(at.getTime())) return '';
  const day = dayStart(at);
  if (day === dayStart(now)) return `Today at ${clockTime(at)}`;
  if (day === dayStart(now, -1)) return `Yesterday at ${clockTime(at)}`;
  return `${twoDigits(at.getMonth() + 1)}/${twoDigits(at.getDate())}/${at.getFullYear()}`;
}

/** The first A–Z letter of the given and of the family name, upper-cased; "?" without any. */
export function authorInitials(firstName: string | null | undefined, lastName: string | null | undefined): string {
  return initialsOf({ firstName: firstName ?? '', lastName: lastName ?? '' });
}

/** An attachment's size in bytes, kilobytes or megabytes. */
export function fileSizeText(bytes: number): string {
  if (bytes < KILOBYTE) return `${bytes} B`;
  if (bytes < MEGABYTE) return `${(bytes / KILOBYTE).toFixed(1)} KB`;
  return `${(bytes / MEGABYTE).toFixed(1)} MB`;
}

/** The start of a replied message as the reply quotes it. */
export function replySnippet(content: string): string {
  return preview(content);
}

/** The line under the composer naming who is typing; empty when nobody is. */
export function typingText(names: readonly string[]): string {
  const [first, second] = names;
  if (names.length === 0) return '';
  if (names.length === 1) return `${first} is typing...`;
  if (names.length === 2) return `${first} and ${second} are typing...`;
  const others = names.length - 2;
  return `${first}, ${second} and ${others} ${others === 1 ? 'other' : 'others'} are typing...`;
}

/**
 * Where the "new messages" line goes: before the first message written after the reader last
 * read the room; -1 when they never read it or nothing is newer. Times are compared as instants,
 * since the service's stamps and the read mark may differ in form.
 */
export function newDividerIndex(
  messages: readonly Pick<ChatMessage, 'createdAt'>[],
  lastReadAt: string | null | undefined,
): number {
  const readAt = lastReadAt ? Date.parse(lastReadAt) : NaN;
  if (Number.isNaN(readAt)) return -1;
  return messages.findIndex((message) => Date.parse(message.createdAt) > readAt);
}

function dayStart(date: Date, offsetDays = 0): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + offsetDays).getTime();
}

function clockTime(date: Date): string {
  const hour = date.getHours() % 12 || 12;
  return `${hour}:${twoDigits(date.getMinutes())} ${date.getHours() < 12 ? 'AM' : 'PM'}`;
}

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}
