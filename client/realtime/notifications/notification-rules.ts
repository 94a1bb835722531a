import { ChatMessage, MessageAuthor, RoomNotificationEvent } from '../../api/records/chat';
import { InboxMessage } from '../../api/records/inbox';
import { DEFAULT_AVATAR_COLOR, NotificationEntry } from './notification-entry';

/**
 * Which live events become entries of the notification list. Every entry a rule returns is
 * listed and also shown by the system with the same title and message; null raises nothing.
 */

/** Longest message text shown before it is cut and "..." added. */
export const PREVIEW_LENGTH = 80;

const ASCII_LETTER = /[A-Za-z]/;

function firstLetter(text: string | null | undefined): string {
  return ASCII_LETTER.exec(text ?? '')?.[0] ?? '';
}

/** The first A–Z letter of each word, upper-cased, at most two; "?" when no word has one. */
export function nameInitials(name: string | null | undefined): string {
  const letters = (name ?? '').split(/\s+/).map(firstLetter).join('').slice(0, 2);
  return letters.toUpperCase() || '?';
}

/** The first A–Z letter of the given name and of the family name, upper-cased; "?" without any. */
export function authorInitials(author: Pick<MessageAuthor, 'firstName' | 'lastName'>): string {
  return (firstLetter(author.firstName) + firstLetter(author.lastName)).toUpperCase() || '?';
}

/** Given and family name joined by a blank, empty parts left out; "Unknown" when both are. */
export function authorName(author: Pick<MessageAuthor, 'firstName' | 'lastName'>): string {
  const parts = [author.firstName, author.lastName].map((part) => (part ?? '').trim()).filter(Boolean);
  return parts.join(' ') || 'Unknown';
}

/** The text cut to the preview length, with "..." when something was cut. */
export function preview(text: string): string {
  // Counted in code points, so that a cut never splits an emoji into half a character.
  const characters = Array.from(text);
  return characters.length > PREVIEW_LENGTH ? `${characters.slice(0, PREVIEW_LENGTH).join('')}...` : text;
}

function roomAuthorLook(event: RoomNotificationEvent) {
  return {
    message: `${event.authorName}: ${event.messageSnippet}`,
    avatarUrl: event.authorProfileImageUrl || undefined,
    avatarColor: event.authorProfileColor || DEFAULT_AVATAR_COLOR,
    avatarInitials: nameInitials(event.authorName),
  };
}

function messageAuthorLook(author: MessageAuthor, content: string) {
  return {
    message: preview(content),
    avatarUrl: author.profileImageUrl || undefined,
    avatarColor: author.profileColor || DEFAULT_AVATAR_COLOR,
    avatarInitials: authorInitials(author),
  };
}

/**
 * A room's new message. A busy room keeps one entry: while it is unread further messages add
 * nothing, so the user is told once; after it was read the next message replaces it in place.
 */
export function chatRoomEntry(
  event: RoomNotificationEvent,
  listed: readonly NotificationEntry[],
): NotificationEntry | null {
  const id = `chat_${event.roomId}`;
  if (listed.some((entry) => entry.id === id && entry.isUnread)) return null;
  return {
    id,
    type: 'chat',
    title: `#${event.roomName}`,
    ...roomAuthorLook(event),
    timestamp: event.timestamp,
    isUnread: true,
    data: { roomId: event.roomId, communityId: event.communityId },
  };
}

/** A mention of the user; every mention is an entry of its own. */
export function mentionEntry(event: RoomNotificationEvent, now: Date): NotificationEntry {
  return {
    id: `mention_${event.roomId}_${now.getTime()}`,
    type: 'mention',
    title: `@Mentioned in #${event.roomName}`,
    ...roomAuthorLook(event),
    timestamp: event.timestamp || now.toISOString(),
    isUnread: true,
    data: { roomId: event.roomId, communityId: event.communityId, messageId: event.messageId },
  };
}

/** A message of an inbox thread or a broadcast, unless the user wrote it. */
export function inboxEntry(
  message: InboxMessage,
  userId: string | undefined,
  kind: 'thread' | 'broadcast',
): NotificationEntry | null {
  if (message.author.userId === userId) return null;
  const name = authorName(message.author);
  return {
    id: `inbox_${message.id}`,
    type: 'inbox',
    title: kind === 'broadcast' ? `${name} (Broadcast)` : name,
    ...messageAuthorLook(message.author, message.content),
    timestamp: message.createdAt,
    isUnread: true,
    data: { ...message },
  };
}

/** A direct message of a conversation that is not open, unless the user wrote it. */
export function directMessageEntry(message: ChatMessage, userId: string | undefined): NotificationEntry | null {
  if (message.author.userId === userId) return null;
  return {
    id: `dm_${message.id}`,
    type: 'dm',
    title: authorName(message.author),
    ...messageAuthorLook(message.author, message.content),
    timestamp: message.createdAt,
    isUnread: true,
    data: { roomId: message.chatRoomId, otherUser: message.author },
  };
}
