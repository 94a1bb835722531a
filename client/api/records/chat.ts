import { ApiResult } from './api-result';

/** A chat room as the room lists deliver it. */
export interface ChatRoom {
  /** Room id. */
  readonly id: string;
  /** Name, shown after "#". */
  readonly name: string;
  /** The room is locked for this user; it can still be opened. */
  readonly isLocked?: boolean;
  /** Only administrators and owners may post. */
  readonly isAdminOnly?: boolean;
  /** The user asked for notifications of this room. */
  readonly notificationsEnabled?: boolean;
  /** Further fields read by the room editor. */
  readonly [field: string]: unknown;
}

/** A named group of rooms. */
export interface ChatRoomGroup {
  /** Group id. */
  readonly id: string;
  /** Group name. */
  readonly name: string;
  /** The group's rooms in display order. */
  readonly rooms: readonly ChatRoom[];
  /** Further fields read by the room editor. */
  readonly [field: string]: unknown;
}

/** Whether a room has messages the user has not read. */
export interface RoomReadState {
  /** Room id. */
  readonly roomId: string;
  /** The room has unread messages. */
  readonly hasUnread: boolean;
  /** When the user last read the room, or null. */
  readonly lastReadAt: string | null;
}

/** Who wrote a chat, direct or inbox message. */
export interface MessageAuthor {
  /** The author's user id. */
  readonly userId: string;
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Avatar colour as "#rrggbb". */
  readonly profileColor?: string | null;
  /** The author's role in the community; 2 or more is an administrator or owner. */
  readonly role?: number;
}

/** A user mentioned in a message. */
export interface MessageMention {
  /** First and last name of the mentioned user. */
  readonly name: string;
  /** The mentioned user's id. */
  readonly userId: string;
}

/** One reaction of a message with the people who gave it. */
export interface ReactionSummary {
  /** The emoji. */
  readonly emoji: string;
  /** How many people reacted with it. */
  readonly count: number;
  /** Who reacted with it. */
  readonly userIds: readonly string[];
}

/** Preview card of the first link in a message. */
export interface LinkPreview {
  /** The linked address. */
  readonly url: string;
  /** Name of the linked site. */
  readonly siteName?: string | null;
  /** Title of the linked page. */
  readonly title?: string | null;
  /** Description of the linked page. */
  readonly description?: string | null;
  /** Image of the linked page. */
  readonly imageUrl?: string | null;
}

/** A message of a chat room or a direct-message conversation. */
export interface ChatMessage {
  /** Message id; a local copy not yet confirmed begins with "__optimistic_". */
  readonly id: string;
  /** The room, or for a direct message the conversation's `conversationId`. */
  readonly chatRoomId: string;
  /** The owning community, or "dm" for a direct message. */
  readonly communityId: string;
  /** Who wrote it. */
  readonly author: MessageAuthor;
  /** Plain text; the zero-width space alone stands for no text. */
  readonly content: string;
  /** Mentioned users. */
  readonly mentions?: readonly MessageMention[];
  /** Creation time. */
  readonly createdAt: string;
  /** Time of the last edit. */
  readonly editedAt?: string | null;
  /** The message was deleted. */
  readonly isDeleted?: boolean;
  /** Reactions so far. */
  readonly reactions?: readonly ReactionSummary[];
  /** The message replied to. */
  readonly replyToMessageId?: string | null;
  /** First and last name of the replied message's author. */
  readonly replyToAuthorName?: string | null;
  /** Start of the replied message. */
  readonly replyToContentSnippet?: string | null;
  /** Attached images. */
  readonly imageUrls?: readonly string[] | null;
  /** A single attached image, as older messages carry it. */
  readonly imageUrl?: string | null;
  /** Video state: 2 processing, 3 ready, 4 failed. */
  readonly videoStatus?: number | null;
  /** Playback id of the attached video. */
  readonly muxPlaybackId?: string | null;
  /** Address of an attached file. */
  readonly fileUrl?: string | null;
  /** Name of an attached file. */
  readonly fileName?: string | null;
  /** Size of an attached file in bytes. */
  readonly fileSize?: number | null;
  /** Media type of an attached file. */
  readonly fileContentType?: string | null;
  /** Preview of the first link. */
  readonly linkPreview?: LinkPreview | null;
}

/** Someone typing, as the hub announces it. */
export interface TypingUser {
  /** The typing user's id. */
  readonly userId: string;
  /** Their given name. */
  readonly firstName: string;
}

/** A member of a room as the member panel shows it. */
export interface RoomMember {
  /** The member's user id. */
  readonly userId: string;
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Avatar colour. */
  readonly profileColor?: string | null;
  /** The member is connected to the hub. */
  readonly isOnline?: boolean;
}

/** A message's complete new reaction list, as the hub announces it. */
export interface ReactionUpdate {
  /** The message id. */
  readonly id: string;
  /** The message's reactions now. */
  readonly reactions: readonly ReactionSummary[];
}

/** A new message in a room the user is not looking at, as the hub announces it. */
export interface RoomNotificationEvent {
  /** The room. */
  readonly roomId: string;
  /** Room name without "#". */
  readonly roomName: string;
  /** The room's community. */
  readonly communityId: string;
  /** First and last name of the author. */
  readonly authorName: string;
  /** Start of the message. */
  readonly messageSnippet: string;
  /** The author's avatar. */
  readonly authorProfileImageUrl?: string | null;
  /** The author's avatar colour. */
  readonly authorProfileColor?: string | null;
  /** When it was sent; mentions may lack it. */
  readonly timestamp?: string;
  /** The message, on mentions. */
  readonly messageId?: string;
}

/** Body of a chat or direct message; optional members are left out when empty. */
export interface MessageWriteRequest {
  /** Text; a message that only carries attachments sends the zero-width space. */
  readonly content: string;
  /** The message replied to. */
  readonly replyToMessageId?: string;
  /** Uploaded images, at most four. */
  readonly imageUrls?: readonly string[];
  /** Uploaded file address. */
  readonly fileUrl?: string;
  /** Uploaded file name. */
  readonly fileName?: string;
  /** Uploaded file size in bytes. */
  readonly fileSize?: number;
  /** Uploaded file media type. */
  readonly fileContentType?: string;
  /** Mentioned users; chat rooms only. */
  readonly mentionedUserIds?: readonly string[];
}

/** Body of a room create or update. */
export interface ChatRoomWriteRequest {
  /** Room name. */
  readonly name: string;
  /** Description. */
  readonly description?: string;
  /** The group it belongs to. */
  readonly groupId?: string;
  /** The room is open. */
  readonly isActive: boolean;
  /** Only administrators and owners may post. */
  readonly isAdminOnly: boolean;
  /** Every member may read it. */
  readonly isFree: boolean;
  /** Plans that open it when it is not free. */
  readonly planIds: readonly string[];
}

/** A room's place after a drag and drop. */
export interface RoomOrderItem {
  /** Room id. */
  readonly id: string;
  /** Its group; left out for ungrouped rooms. */
  readonly groupId?: string;
  /** Position within its group or the ungrouped list, from 0. */
  readonly sortOrder: number;
}

/** Answer of the full room list. */
export interface ChatRoomsResult extends ApiResult {
  /** All rooms. */
  readonly rooms?: readonly ChatRoom[];
  /** All groups. */
  readonly groups?: readonly ChatRoomGroup[];
}

/** Answer of the sidebar's room list. */
export interface ChatRoomsSidebarResult extends ApiResult {
  /** Groups with their rooms. */
  readonly groups?: readonly ChatRoomGroup[];
  /** Rooms outside groups. */
  readonly ungroupedRooms?: readonly ChatRoom[];
}

/** Answer of the rooms' unread state. */
export interface ChatRoomUnreadStateResult extends ApiResult {
  /** One state per room. */
  readonly roomStates?: readonly RoomReadState[];
}

/** Answer of a room's members. */
export interface ChatRoomMembersResult extends ApiResult {
  /** The members. */
  readonly members?: readonly RoomMember[];
}

/** Answer of the notification switch of a room. */
export interface ChatRoomNotificationsResult extends ApiResult {
  /** Notifications are on now. */
  readonly notificationsEnabled?: boolean;
}

/** A page of messages, oldest first. */
export interface MessagePageResult<M = ChatMessage> extends ApiResult {
  /** The messages, oldest first and newest last. */
  readonly messages?: readonly M[];
  /** Older messages exist. */
  readonly hasMore?: boolean;
  /** Cursor of the next older page. */
  readonly oldestTimestamp?: string | null;
}

/** Answer carrying one stored message. */
export interface StoredMessageResult<M = ChatMessage> extends ApiResult {
  /** The stored message. */
  readonly data?: M;
}

/** Answer of an image upload. */
export interface ImageUploadResult extends ApiResult {
  /** Address of the stored image. */
  readonly imageUrl?: string;
}

/** Answer of a file upload; `contentType` is sent on as `fileContentType`. */
export interface FileUploadResult extends ApiResult {
  /** Address of the stored file. */
  readonly fileUrl?: string;
  /** Its name. */
  readonly fileName?: string;
  /** Its size in bytes. */
  readonly fileSize?: number;
  /** Its media type. */
  readonly contentType?: string;
}

/** Answer of a video upload request. */
export interface VideoUploadUrlResult extends ApiResult {
  /** One-time address for the direct upload. */
  readonly uploadUrl?: string;
  /** The message that will carry the video; chat rooms only. */
  readonly messageId?: string;
}

/** Answer of a video's processing state. */
export interface VideoStatusResult extends ApiResult {
  /** 0 none, 1 uploading, 2 processing, 3 ready, 4 failed. */
  readonly videoStatus?: number;
  /** Playback id once ready. */
  readonly muxPlaybackId?: string | null;
}
