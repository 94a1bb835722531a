import { Observable, defer } from 'rxjs';
import { UploadEvent } from './api-client';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { messageEditBody, messageWriteBody } from './message-body';
import { ApiResult } from './records/api-result';
import {
  FileUploadResult,
  ImageUploadResult,
  MessagePageResult,
  MessageWriteRequest,
  StoredMessageResult,
  VideoUploadUrlResult,
} from './records/chat';
import { DmConversationResult, DmConversationsResult, DmUsersResult } from './records/direct-message';

function conversationPath(conversationId: string): string {
  return apiPath`/dm/conversations/${id(conversationId, 'conversationId')}`;
}

function dmMessagePath(conversationId: string, messageId: string): string {
  return `${conversationPath(conversationId)}${apiPath`/messages/${id(messageId, 'messageId')}`}`;
}

/** Direct-message conversations and their messages. */
export function DirectMessageEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class DirectMessageFamily extends Base {
    /** The user's conversations. */
    getDmConversations(): Observable<DmConversationsResult> {
      return this.client.get(() => '/dm/conversations');
    }

    /** Opens the conversation with someone, starting it when there is none. */
    startDmConversation(targetUserId: string): Observable<DmConversationResult> {
      return this.client.post(
        () => {
          id(targetUserId, 'targetUserId');
          return '/dm/conversations';
        },
        { targetUserId },
      );
    }

    /** A page of a conversation's messages, older than `before` when given. */
    getDmMessages(conversationId: string, before?: string, pageSize?: number): Observable<MessagePageResult> {
      return this.client.get(() => `${conversationPath(conversationId)}/messages`, {
        params: queryParams([
          ['before', before],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** Sends a direct message; mentions do not exist here and are never sent. */
    sendDmMessage(
      conversationId: string,
      draft: Omit<MessageWriteRequest, 'mentionedUserIds'>,
    ): Observable<StoredMessageResult> {
      return defer(() => {
        const { mentionedUserIds: _ignored, ...body } = messageWriteBody(draft);
        return this.client.post<StoredMessageResult>(() => `${conversationPath(conversationId)}/messages`, body);
      });
    }

    /** Changes the text of a direct message. */
    editDmMessage(conversationId: string, messageId: string, content: string): Observable<ApiResult> {
      return defer(() =>
        this.client.put<ApiResult>(() => dmMessagePath(conversationId, messageId), messageEditBody(content)),
      );
    }

    /** Deletes a direct message. */
    deleteDmMessage(conversationId: string, messageId: string): Observable<ApiResult> {
      return this.client.delete(() => dmMessagePath(conversationId, messageId));
    }

    /** Adds or removes the user's reaction with this emoji. */
    toggleDmReaction(conversationId: string, messageId: string, emoji: string): Observable<StoredMessageResult> {
      return this.client.post(() => `${dmMessagePath(conversationId, messageId)}/reactions`, { emoji });
    }

    /** Marks a conversation as read. */
    markDmAsRead(conversationId: string): Observable<ApiResult> {
      return this.client.post(() => `${conversationPath(conversationId)}/read`, {});
    }

    /** People the user may write to, filtered by the text when given. */
    searchDmUsers(search?: string): Observable<DmUsersResult> {
      return this.client.get(() => '/dm/users', { params: queryParams([['search', search]]) });
    }

    /** Uploads an image for a direct message, reporting progress. */
    uploadDmImage(conversationId: string, file: Blob): Observable<UploadEvent<ImageUploadResult>> {
      return this.client.uploadWithProgress(() => `${conversationPath(conversationId)}/messages/upload-image`, file);
    }

    /** Uploads a file for a direct message, reporting progress. */
    uploadDmFile(conversationId: string, file: Blob): Observable<UploadEvent<FileUploadResult>> {
      return this.client.uploadWithProgress(() => `${conversationPath(conversationId)}/messages/upload-file`, file);
    }

    /** A one-time address for a direct message's video. */
    getDmVideoUploadUrl(conversationId: string): Observable<VideoUploadUrlResult> {
      return this.client.post(() => `${conversationPath(conversationId)}/messages/upload-video`, {});
    }
  }
  return DirectMessageFamily;
}
