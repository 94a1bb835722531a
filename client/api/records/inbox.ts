import { ApiResult, NumberedPage } from './api-result';
import { MessageAuthor } from './chat';

/** A member's thread with the community's administrators. */
export interface InboxThread {
  /** Thread id, also the hub group of "JoinInboxThread". */
  readonly id: string;
  /** The member. */
  readonly member: Omit<MessageAuthor, 'role'>;
  /** The administrators have read the newest message. */
  readonly isReadByAdmin?: boolean;
  /** The member has read the newest message. */
  readonly isReadByMember?: boolean;
  /** Time of the newest message. */
  readonly lastMessageAt?: string | null;
  /** Start of the newest message. */
  readonly lastMessageSnippet?: string | null;
}

/** A message of an inbox thread, or a broadcast. */
export interface InboxMessage {
  /** Message id. */
  readonly id: string;
  /** "inbox_" + community id + "_" + the member's user id. */
  readonly chatRoomId?: string;
  /** The community. */
  readonly communityId: string;
  /** Who wrote it. */
  readonly author: MessageAuthor;
  /** Plain text. */
  readonly content: string;
  /** Sending time. */
  readonly createdAt: string;
}

/** Filters of the administrators' thread list; empty values are not sent. */
export interface InboxThreadQuery {
  /** Search text. */
  readonly search?: string;
  /** Only threads unread by the administrators. */
  readonly unreadOnly?: boolean;
  /** Page from 1. */
  readonly page?: number;
  /** Page size. */
  readonly pageSize?: number;
}

/** Answer of the administrators' thread list. */
export interface InboxThreadsResult extends ApiResult, NumberedPage {
  /** The threads. */
  readonly threads?: readonly InboxThread[];
  /** Threads unread by the administrators. */
  readonly unreadCount?: number;
}

/** Answer carrying one thread, or none. */
export interface InboxThreadResult extends ApiResult {
  /** The thread. */
  readonly thread?: InboxThread | null;
}

/** Body of a broadcast to members. */
export interface InboxBroadcastRequest {
  /** Text. */
  readonly content: string;
  /** Send to every member. */
  readonly sendToAll: boolean;
  /** The chosen members; empty when sending to all. */
  readonly memberIds: readonly string[];
}

/** Answer of a broadcast. */
export interface InboxBroadcastResult extends ApiResult {
  /** How many members received it. */
  readonly sentCount?: number;
}

/** Answer of the administrators' unread count. */
export interface InboxUnreadCountResult extends ApiResult {
  /** Threads unread by the administrators. */
  readonly unreadCount?: number;
}
