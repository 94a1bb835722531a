import { ChatMessage } from '../../api/records/chat';
import { CommunityRole } from '../../api/records/community';
import { roleOf } from './shell-entries';

/** Role from which a user may write direct messages: an active (paid) membership somewhere. */
export const DM_MIN_ROLE: CommunityRole = 1;
/** Role from which a user may attach images, videos and files to direct messages. */
export const DM_ATTACH_MIN_ROLE: CommunityRole = 2;
/** Video states after uploading: the message was told already, this is its video's progress. */
const VIDEO_FOLLOW_UP_FROM = 2;

type WithRole = { userRole?: CommunityRole | null };

/** Direct messages are for users who hold at least a paid role in one of their communities. */
export function mayUseDirectMessages(communities: readonly WithRole[]): boolean {
  return communities.some((community) => roleOf(community) >= DM_MIN_ROLE);
}

/** Attachments in direct messages are for administrators and owners of at least one community. */
export function mayAttachInDirectMessages(communities: readonly WithRole[]): boolean {
  return communities.some((community) => roleOf(community) >= DM_ATTACH_MIN_ROLE);
}

/** What a direct message from the hub does. */
export interface LiveDirectMessage {
  /** It goes into the open conversation's list. */
  readonly merge: boolean;
  /** Its conversation is marked unread. */
  readonly markUnread: boolean;
  /** It raises an in-app and a system notification. */
  readonly notify: boolean;
}

/**
 * The open conversation takes every message of its own (news, edits, deletions) and stays read.
 * Elsewhere only news counts, and only from someone else: the hub also repeats a message for
 * its edit, its deletion and each step of its video, and brings the user's own messages written
 * in another window, none of which is anything to be told of.
 */
export function liveDirectMessage(
  message: ChatMessage,
  openConversationId: string | null,
  userId: string | undefined,
): LiveDirectMessage {
  if (openConversationId !== null && message.chatRoomId === openConversationId) {
    return { merge: true, markUnread: false, notify: false };
  }
  const followUp =
    message.isDeleted === true || !!message.editedAt || (message.videoStatus ?? 0) >= VIDEO_FOLLOW_UP_FROM;
  const news = !followUp && message.author.userId !== userId;
  return { merge: false, markUnread: news, notify: news };
}
