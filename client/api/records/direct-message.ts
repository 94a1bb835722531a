import { ApiResult } from './api-result';

/** The other person of a conversation, or a person the user may write to. */
export interface DmUser {
  /** Their user id. */
  readonly userId: string;
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Avatar colour. */
  readonly profileColor?: string | null;
}

/** A direct-message conversation. */
export interface DmConversation {
  /** The id of every REST call and of "JoinDmConversation". */
  readonly id: string;
  /** The id its messages carry in `chatRoomId` on the hub. */
  readonly conversationId: string;
  /** The other person. */
  readonly otherUser: DmUser;
  /** Time of the newest message. */
  readonly lastMessageAt?: string | null;
  /** Start of the newest message. */
  readonly lastMessageSnippet?: string | null;
  /** The conversation has messages the user has not read. */
  readonly hasUnread?: boolean;
  /** The user has blocked the other person. */
  readonly isBlocked?: boolean;
}

/** Answer of the conversation list. */
export interface DmConversationsResult extends ApiResult {
  /** The conversations. */
  readonly conversations?: readonly DmConversation[];
}

/** Answer of starting a conversation. */
export interface DmConversationResult extends ApiResult {
  /** The conversation, new or existing. */
  readonly conversation?: DmConversation;
}

/** Answer of the people search. */
export interface DmUsersResult extends ApiResult {
  /** People the user may write to. */
  readonly users?: readonly DmUser[];
}
