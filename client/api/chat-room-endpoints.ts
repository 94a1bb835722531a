import { Observable, defer } from 'rxjs';
import { UploadEvent } from './api-client';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { messageEditBody, messageWriteBody } from './message-body';
import { ApiResult } from './records/api-result';
import {
  ChatRoomMembersResult,
  ChatRoomNotificationsResult,
  ChatRoomUnreadStateResult,
  ChatRoomWriteRequest,
  ChatRoomsResult,
  ChatRoomsSidebarResult,
  FileUploadResult,
  ImageUploadResult,
  MessagePageResult,
  MessageWriteRequest,
  RoomOrderItem,
  StoredMessageResult,
  VideoStatusResult,
  VideoUploadUrlResult,
} from './records/chat';

function roomsPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/chatrooms`;
}

function roomPath(communityId: string, roomId: string): string {
  return `${roomsPath(communityId)}${apiPath`/${id(roomId, 'roomId')}`}`;
}

function groupPath(communityId: string, groupId: string): string {
  return `${roomsPath(communityId)}${apiPath`/groups/${id(groupId, 'groupId')}`}`;
}

function messagePath(communityId: string, roomId: string, messageId: string): string {
  return `${roomPath(communityId, roomId)}${apiPath`/messages/${id(messageId, 'messageId')}`}`;
}

/** Chat rooms, their groups and their messages. */
export function ChatRoomEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class ChatRoomFamily extends Base {
    /** Every room and group of a community, as the room editor lists them. */
    getChatRooms(communityId: string): Observable<ChatRoomsResult> {
      return this.client.get(() => roomsPath(communityId));
    }

    /** Creates a room. */
    createChatRoom(communityId: string, body: ChatRoomWriteRequest): Observable<ApiResult> {
      return this.client.post(() => roomsPath(communityId), body);
    }

    /** Saves a room. */
    updateChatRoom(communityId: string, roomId: string, body: ChatRoomWriteRequest): Observable<ApiResult> {
      return this.client.put(() => roomPath(communityId, roomId), body);
    }

    /** Deletes a room. */
    deleteChatRoom(communityId: string, roomId: string): Observable<ApiResult> {
      return this.client.delete(() => roomPath(communityId, roomId));
    }

    /** Stores the rooms' order after a drag and drop. */
    reorderChatRooms(communityId: string, items: readonly RoomOrderItem[]): Observable<ChatRoomsResult> {
      return this.client.put(() => `${roomsPath(communityId)}/reorder`, { items });
    }

    /** Creates a room group. */
    createChatRoomGroup(communityId: string, body: { name: string }): Observable<ApiResult> {
      return this.client.post(() => `${roomsPath(communityId)}/groups`, body);
    }

    /** Saves a room group. */
    updateChatRoomGroup(
      communityId: string,
      groupId: string,
      body: { name: string; isActive: boolean },
    ): Observable<ApiResult> {
      return this.client.put(() => groupPath(communityId, groupId), body);
    }

    /** Deletes a room group. */
    deleteChatRoomGroup(communityId: string, groupId: string): Observable<ApiResult> {
      return this.client.delete(() => groupPath(communityId, groupId));
    }

    /** Stores the groups' order. */
    reorderChatRoomGroups(communityId: string, groupIds: readonly string[]): Observable<ApiResult> {
      return this.client.put(() => `${roomsPath(communityId)}/groups/reorder`, { groupIds });
    }

    /** The rooms the member sees, grouped as the sidebar shows them. */
    getChatRoomsSidebar(communityId: string): Observable<ChatRoomsSidebarResult> {
      return this.client.get(() => `${roomsPath(communityId)}/sidebar`);
    }

    /** Which rooms have unread messages. */
    getChatRoomUnreadState(communityId: string): Observable<ChatRoomUnreadStateResult> {
      return this.client.get(() => `${roomsPath(communityId)}/unread-state`);
    }

    /** Marks a room as read up to the newest message shown, or entirely without a time. */
    markChatRoomAsRead(communityId: string, roomId: string, lastMessageTimestamp?: string): Observable<ApiResult> {
      const body = lastMessageTimestamp ? { lastMessageTimestamp } : {};
      return this.client.put(() => `${roomPath(communityId, roomId)}/read`, body);
    }

    /** The members of a room with their presence. */
    getChatRoomMembers(communityId: string, roomId: string): Observable<ChatRoomMembersResult> {
      return this.client.get(() => `${roomPath(communityId, roomId)}/members`);
    }

    /** Switches the room's notifications for the user. */
    toggleChatRoomNotifications(communityId: string, roomId: string): Observable<ChatRoomNotificationsResult> {
      return this.client.put(() => `${roomPath(communityId, roomId)}/notifications`, {});
    }

    /** A page of a room's messages, older than `before` when given. */
    getChatMessages(
      communityId: string,
      roomId: string,
      before?: string,
      pageSize?: number,
    ): Observable<MessagePageResult> {
      return this.client.get(() => `${roomPath(communityId, roomId)}/messages`, {
        params: queryParams([
          ['before', before],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** Sends a message to a room. */
    sendChatMessage(communityId: string, roomId: string, draft: MessageWriteRequest): Observable<StoredMessageResult> {
      return defer(() =>
        this.client.post<StoredMessageResult>(
          () => `${roomPath(communityId, roomId)}/messages`,
          messageWriteBody(draft),
        ),
      );
    }

    /** Changes the text of a message. */
    editChatMessage(communityId: string, roomId: string, messageId: string, content: string): Observable<ApiResult> {
      return defer(() =>
        this.client.put<ApiResult>(() => messagePath(communityId, roomId, messageId), messageEditBody(content)),
      );
    }

    /** Deletes a message. */
    deleteChatMessage(communityId: string, roomId: string, messageId: string): Observable<ApiResult> {
      return this.client.delete(() => messagePath(communityId, roomId, messageId));
    }

    /** Adds or removes the user's reaction with this emoji. */
    toggleReaction(
      communityId: string,
      roomId: string,
      messageId: string,
      emoji: string,
    ): Observable<StoredMessageResult> {
      return this.client.post(() => `${messagePath(communityId, roomId, messageId)}/reactions`, { emoji });
    }

    /** Uploads an image for a message, reporting progress. */
    uploadChatImage(communityId: string, roomId: string, file: Blob): Observable<UploadEvent<ImageUploadResult>> {
      return this.client.uploadWithProgress(() => `${roomPath(communityId, roomId)}/messages/upload-image`, file);
    }

    /** Uploads a file for a message, reporting progress. */
    uploadChatFile(communityId: string, roomId: string, file: Blob): Observable<UploadEvent<FileUploadResult>> {
      return this.client.uploadWithProgress(() => `${roomPath(communityId, roomId)}/messages/upload-file`, file);
    }

    /** A one-time address for a message's video, with the message that will carry it. */
    getChatVideoUploadUrl(communityId: string, roomId: string): Observable<VideoUploadUrlResult> {
      return this.client.post(() => `${roomPath(communityId, roomId)}/messages/upload-video`, {});
    }

    /** The processing state of a message's video. */
    checkChatVideoStatus(communityId: string, roomId: string, messageId: string): Observable<VideoStatusResult> {
      return this.client.get(() => `${messagePath(communityId, roomId, messageId)}/video-status`);
    }
  }
  return ChatRoomFamily;
}
