import { ApiResult, LoadMorePage } from './api-result';

/** A notification as the service lists it. */
export interface Notification {
  /** Notification id. */
  readonly id: string;
  /** Kind; the client acts on "mention", "chat", "dm" and "inbox". */
  readonly type: string;
  /** First line. */
  readonly title: string;
  /** Second line. */
  readonly message?: string | null;
  /** Image of the originator. */
  readonly avatarUrl?: string | null;
  /** Background colour when there is no image. */
  readonly avatarColor?: string | null;
  /** Text on that background. */
  readonly avatarInitials?: string | null;
  /** When it happened. */
  readonly createdAt: string;
  /** Read state. */
  readonly isRead: boolean;
  /** Chat room or conversation it refers to. */
  readonly roomId?: string | null;
  /** Community it refers to. */
  readonly communityId?: string | null;
  /** Message it refers to. */
  readonly messageId?: string | null;
}

/** Answer of a page of notifications. */
export interface NotificationListResult extends ApiResult, LoadMorePage {
  /** Newest first. */
  readonly notifications?: readonly Notification[];
  /** Cursor of the next older page. */
  readonly nextCursor?: string | null;
  /** Unread notifications in all. */
  readonly unreadCount?: number;
}
