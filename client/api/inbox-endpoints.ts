import { Observable, defer } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { EmptyMessageError, textMessageBody } from './message-body';
import { ApiResult } from './records/api-result';
import { MessagePageResult, StoredMessageResult } from './records/chat';
import {
  InboxBroadcastRequest,
  InboxBroadcastResult,
  InboxMessage,
  InboxThreadQuery,
  InboxThreadResult,
  InboxThreadsResult,
  InboxUnreadCountResult,
} from './records/inbox';

function inboxPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/inbox`;
}

function threadPath(communityId: string, threadId: string): string {
  return `${inboxPath(communityId)}${apiPath`/${id(threadId, 'threadId')}`}`;
}

/** The community inbox: members' threads with the administrators, and broadcasts. */
export function InboxEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class InboxFamily extends Base {
    /** The administrators' list of threads. */
    getInboxThreads(communityId: string, query: InboxThreadQuery = {}): Observable<InboxThreadsResult> {
      return this.client.get(() => inboxPath(communityId), {
        params: queryParams([
          ['search', query.search],
          ['unreadOnly', query.unreadOnly],
          ['page', query.page],
          ['pageSize', query.pageSize],
        ]),
      });
    }

    /** A page of a thread's messages, for the administrators. */
    getInboxThreadMessages(
      communityId: string,
      threadId: string,
      before?: string,
      pageSize?: number,
    ): Observable<MessagePageResult<InboxMessage>> {
      return this.client.get(() => `${threadPath(communityId, threadId)}/messages`, {
        params: queryParams([
          ['before', before],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** An administrator's reply in a member's thread. */
    replyToInboxThread(
      communityId: string,
      threadId: string,
      content: string,
    ): Observable<StoredMessageResult<InboxMessage>> {
      return defer(() =>
        this.client.post<StoredMessageResult<InboxMessage>>(
          () => `${threadPath(communityId, threadId)}/messages`,
          textMessageBody(content),
        ),
      );
    }

    /** Sends one message to every member or to the chosen ones. */
    broadcastInboxMessage(communityId: string, body: InboxBroadcastRequest): Observable<InboxBroadcastResult> {
      return defer(() => {
        const { content } = textMessageBody(body.content);
        if (!body.sendToAll && body.memberIds.length === 0)
          throw new EmptyMessageError('A broadcast needs at least one member');
        const memberIds = body.sendToAll ? [] : body.memberIds;
        return this.client.post<InboxBroadcastResult>(() => `${inboxPath(communityId)}/broadcast`, {
          content,
          sendToAll: body.sendToAll,
          memberIds,
        });
      });
    }

    /** Marks a thread as read by the administrators. */
    markInboxThreadRead(communityId: string, threadId: string): Observable<ApiResult> {
      return this.client.put(() => `${threadPath(communityId, threadId)}/read`, {});
    }

    /** The thread of a member, created when missing. */
    getOrCreateInboxThread(communityId: string, userId: string): Observable<InboxThreadResult> {
      return this.client.post(
        () => `${inboxPath(communityId)}${apiPath`/thread-for-member/${id(userId, 'userId')}`}`,
        {},
      );
    }

    /** Threads unread by the administrators. */
    getInboxUnreadCount(communityId: string): Observable<InboxUnreadCountResult> {
      return this.client.get(() => `${inboxPath(communityId)}/unread-count`);
    }

    /** The member's own thread, if any. */
    getMyInboxThread(communityId: string): Observable<InboxThreadResult> {
      return this.client.get(() => `${inboxPath(communityId)}/my-thread`);
    }

    /** A page of the member's own thread. */
    getMyInboxMessages(
      communityId: string,
      before?: string,
      pageSize?: number,
    ): Observable<MessagePageResult<InboxMessage>> {
      return this.client.get(() => `${inboxPath(communityId)}/my-thread/messages`, {
        params: queryParams([
          ['before', before],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** The member writes to the administrators. */
    sendInboxMessage(communityId: string, content: string): Observable<StoredMessageResult<InboxMessage>> {
      return defer(() =>
        this.client.post<StoredMessageResult<InboxMessage>>(
          () => `${inboxPath(communityId)}/my-thread/messages`,
          textMessageBody(content),
        ),
      );
    }

    /** Marks the member's own thread as read. */
    markMyInboxThreadRead(communityId: string): Observable<ApiResult> {
      return this.client.put(() => `${inboxPath(communityId)}/my-thread/read`, {});
    }
  }
  return InboxFamily;
}
