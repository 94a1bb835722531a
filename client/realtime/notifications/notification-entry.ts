import { Notification } from '../../api/records/notification';

/** Avatar colour of an entry that names none. */
export const DEFAULT_AVATAR_COLOR = '#5865f2';

/** An item of the in-app notification list. */
export interface NotificationEntry {
  /** The service's id, or for live entries one built from the source ("chat_" + room id, …). */
  readonly id: string;
  /** "mention", "chat", "dm", "inbox" or another kind the service lists. */
  readonly type: string;
  /** First line. */
  readonly title: string;
  /** Second line. */
  readonly message?: string;
  /** Image of the originator. */
  readonly avatarUrl?: string;
  /** Background of the initials when there is no image. */
  readonly avatarColor?: string;
  /** Initials on that background. */
  readonly avatarInitials?: string;
  /** When it happened, ISO 8601. */
  readonly timestamp?: string;
  /** Not read yet. */
  readonly isUnread: boolean;
  /**
   * Where the entry leads: room, community and message for room entries and for entries of
   * the service; room and `otherUser` for live direct messages; the whole message for inbox
   * entries.
   */
  readonly data?: Readonly<Record<string, unknown>>;
}

/** An entry made from a notification of the service. */
export function entryFromNotification(notification: Notification, isUnread = !notification.isRead): NotificationEntry {
  return {
    id: notification.id,
    type: notification.type,
    title: notification.title,
    message: notification.message ?? undefined,
    avatarUrl: notification.avatarUrl ?? undefined,
    avatarColor: notification.avatarColor ?? undefined,
    avatarInitials: notification.avatarInitials ?? undefined,
    timestamp: notification.createdAt,
    isUnread,
    data: {
      roomId: notification.roomId ?? undefined,
      communityId: notification.communityId ?? undefined,
      messageId: notification.messageId ?? undefined,
    },
  };
}
