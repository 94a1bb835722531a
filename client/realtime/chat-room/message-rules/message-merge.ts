import { ChatMessage, ReactionSummary } from '../../../api/records/chat';

/**
 * How the room's message list changes as messages arrive from the hub, from older pages, from
 * polling while the hub is away, and from the user's own sends. Every function returns a new
 * list and leaves the one given untouched, so the view's signals see each change.
 */

/** Start of the id of a message shown before the service has stored it. */
export const LOCAL_ID_PREFIX = '__optimistic_';

/** A message of the list; local copies carry where their send stands. */
export type LocalMessage = ChatMessage & {
  /** "sending" while the service has not answered; "failed" when it refused or was unreachable. */
  readonly sendState?: 'sending' | 'failed';
  /** Why the service refused a failed send, when it said. */
  readonly sendError?: string;
};

/** A list after a merge, and whether a message was added at its end (so the view may scroll). */
export interface MergeResult {
  readonly list: LocalMessage[];
  readonly appended: boolean;
}

/** True for a message shown before the service has stored it. */
export function isLocalCopy(message: Pick<ChatMessage, 'id'>): boolean {
  return message.id.startsWith(LOCAL_ID_PREFIX);
}

/**
 * Merges a message the hub announced. A known id is an edit or a deletion; a new one is
 * appended, and it takes the place of the author's oldest local copy of the same text still
 * being sent: the hub's copy is the stored one, and the send's own answer then finds it present.
 * Only that one copy goes, so that a second send still waiting can be marked failed if it
 * fails; failed copies stay until the user retries or discards them. A deletion removes the
 * message, unless `keepDeleted` asks for it to stay and be drawn as deleted.
 */
export function mergeLive(list: readonly LocalMessage[], incoming: ChatMessage, keepDeleted = false): MergeResult {
  const at = list.findIndex((message) => message.id === incoming.id);
  if (at >= 0) {
    const updated =
      incoming.isDeleted && !keepDeleted
        ? list.filter((_, index) => index !== at)
        : list.map((message, index) => (index === at ? { ...message, ...incoming } : message));
    return { list: updated, appended: false };
  }
  if (incoming.isDeleted) return { list: [...list], appended: false };
  const echoed = list.findIndex((message) => isEchoedBy(message, incoming));
  return { list: [...list.filter((_, index) => index !== echoed), incoming], appended: true };
}

function isEchoedBy(message: LocalMessage, incoming: ChatMessage): boolean {
  return (
    isLocalCopy(message) &&
    message.sendState !== 'failed' &&
    message.author.userId === incoming.author.userId &&
    message.content === incoming.content
  );
}

/** Puts an older page in front of the list, leaving out messages the list already holds. */
export function prependOlder(list: readonly LocalMessage[], page: readonly ChatMessage[]): LocalMessage[] {
  const known = new Set(list.map((message) => message.id));
  return [...page.filter((message) => !known.has(message.id)), ...list];
}

/**
 * Merges the newest page fetched while the hub is away: messages the list lacks are appended
 * in the page's order, and the reactions of known ones are taken from the page, since reaction
 * changes are the only other news a poll brings.
 */
export function mergePolled(list: readonly LocalMessage[], page: readonly ChatMessage[]): MergeResult {
  const polled = new Map(page.map((message) => [message.id, message]));
  const merged = list.map((message) => {
    const fresh = polled.get(message.id);
    return fresh ? { ...message, reactions: fresh.reactions } : message;
  });
  const known = new Set(list.map((message) => message.id));
  const added = page.filter((message) => !known.has(message.id));
  return { list: [...merged, ...added], appended: added.length > 0 };
}

/** The message with the user's reaction added, or taken back when they had given it. */
export function toggleReactionLocally<M extends ChatMessage>(message: M, emoji: string, userId: string): M {
  const reactions = message.reactions ?? [];
  const summary = reactions.find((reaction) => reaction.emoji === emoji);
  if (!summary) return { ...message, reactions: [...reactions, { emoji, count: 1, userIds: [userId] }] };
  const userIds = summary.userIds.includes(userId)
    ? summary.userIds.filter((id) => id !== userId)
    : [...summary.userIds, userId];
  const updated: ReactionSummary[] = reactions.flatMap((reaction) => {
    if (reaction !== summary) return [reaction];
    return userIds.length > 0 ? [{ ...reaction, count: userIds.length, userIds }] : [];
  });
  return { ...message, reactions: updated };
}

/** Replaces a local copy by the message the service stored, unless the hub already brought it. */
export function replaceSent(list: readonly LocalMessage[], localId: string, stored: ChatMessage): LocalMessage[] {
  const kept = list.filter((message) => message.id !== localId);
  return kept.some((message) => message.id === stored.id) ? kept : [...kept, stored];
}

/**
 * Marks a local copy as not sent, so the view offers to retry or discard it instead of losing
 * it, and says why when the service gave a reason.
 */
export function markFailed(list: readonly LocalMessage[], localId: string, reason?: string | null): LocalMessage[] {
  return withSendState(list, localId, 'failed', reason || undefined);
}

/** Marks a local copy as being sent again. */
export function markSending(list: readonly LocalMessage[], localId: string): LocalMessage[] {
  return withSendState(list, localId, 'sending');
}

/** Removes a local copy the user gave up on; stored messages are never removed this way. */
export function discardLocal(list: readonly LocalMessage[], localId: string): LocalMessage[] {
  return list.filter((message) => !(message.id === localId && isLocalCopy(message)));
}

function withSendState(
  list: readonly LocalMessage[],
  localId: string,
  sendState: LocalMessage['sendState'],
  sendError?: string,
): LocalMessage[] {
  return list.map((message) =>
    message.id === localId && isLocalCopy(message) ? { ...message, sendState, sendError } : message,
  );
}
