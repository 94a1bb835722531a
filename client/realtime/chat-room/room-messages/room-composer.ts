import { Injectable, computed, inject, signal } from '@angular/core';
import { errorMessage } from '../../../api/records/api-result';
import { ChatMessage, MessageWriteRequest } from '../../../api/records/chat';
import { AuthService } from '../../../foundation/session/auth-service';
import {
  LOCAL_ID_PREFIX,
  LocalMessage,
  discardLocal,
  markFailed,
  markSending,
  replaceSent,
  toggleReactionLocally,
} from '../message-rules/message-merge';
import { MessageChannel } from './message-channel';
import { RoomMessagesState } from './room-messages-state';

/** Characters of the replied message the local copy quotes. */
export const REPLY_SNIPPET_LENGTH = 100;
/** Shown under a message the service would not delete, when it gave no reason. */
export const DELETE_FAILED_TEXT = 'The message could not be deleted. Please try again.';

/**
 * What the user writes in the open room or conversation: the text typed in each (kept when they
 * switch), the reply and edit targets, and the sends, edits, deletions and reactions. Nothing
 * typed is lost: a send that fails stays in the list as not sent until retried or discarded.
 */
@Injectable()
export class RoomComposer {
  private readonly auth = inject(AuthService);
  private readonly state = inject(RoomMessagesState);

  private readonly drafts = signal<ReadonlyMap<string, string>>(new Map());
  /** What each waiting or failed local copy asked for, so a retry sends the same. */
  private readonly pending = new Map<string, { room: MessageChannel; request: MessageWriteRequest }>();
  private lastLocalTime = 0;

  readonly replyTo = signal<ChatMessage | null>(null);
  readonly editing = signal<ChatMessage | null>(null);
  readonly saving = signal(false);
  /** Why a deletion failed, by message id; shown under the message. */
  readonly deleteErrors = signal<ReadonlyMap<string, string>>(new Map());
  /** Messages whose deletion is waiting for the service. */
  readonly deleting = signal<ReadonlySet<string>>(new Set());

  /** The text typed in the open channel. */
  readonly text = computed(() => {
    const channelId = this.state.channelId();
    return channelId ? (this.drafts().get(channelId) ?? '') : '';
  });

  /** Keeps what the user typed for the open channel. */
  setText(text: string): void {
    const channelId = this.state.channelId();
    if (!channelId) return;
    this.drafts.update((drafts) => new Map(drafts).set(channelId, text));
  }

  /** A room or conversation was opened: targets of the previous one no longer apply. */
  roomChanged(): void {
    if (this.editing()) this.setText('');
    this.replyTo.set(null);
    this.editing.set(null);
    this.deleteErrors.set(new Map());
  }

  startReply(message: ChatMessage): void {
    if (this.editing()) this.cancelEdit();
    this.replyTo.set(message);
  }

  /** Puts a message's text in the input for editing; an ongoing reply is dropped. */
  startEdit(message: ChatMessage): void {
    this.replyTo.set(null);
    this.editing.set(message);
    this.setText(message.content);
  }

  /** The user's newest message still standing, which ArrowUp in an empty input edits. */
  lastOwnMessage(): ChatMessage | null {
    const userId = this.auth.user()?.id;
    const own = this.state.messages().filter((m) => m.author.userId === userId && !m.isDeleted && !m.sendState);
    return own.at(-1) ?? null;
  }

  cancelEdit(): void {
    this.editing.set(null);
    this.setText('');
  }

  /** Escape: ends an edit, or else a reply. True when something was cancelled. */
  cancel(): boolean {
    if (this.editing()) {
      this.cancelEdit();
      return true;
    }
    if (this.replyTo()) {
      this.replyTo.set(null);
      return true;
    }
    return false;
  }

  /** Sends what was typed (or saves the edit); the input empties at once. */
  submit(mentionedUserIds: readonly string[] = []): void {
    const content = this.text().trim();
    const room = this.state.current();
    if (!content || !room) return;
    const editing = this.editing();
    if (editing) {
      this.saveEdit(room, editing, content);
      return;
    }
    const reply = this.replyTo();
    this.setText('');
    this.replyTo.set(null);
    const request: MessageWriteRequest = {
      content,
      ...(reply ? { replyToMessageId: reply.id } : {}),
      ...(mentionedUserIds.length > 0 && room.traits.mentions ? { mentionedUserIds } : {}),
    };
    this.sendWithLocalCopy(room, request, reply);
  }

  /**
   * Sends a message that already carries its attachments, with a local copy like text. Uploads
   * take a while: when the user has moved to another room meanwhile, it still goes to the room
   * it was written in, and the copy appears there once the room is opened again.
   */
  sendPrepared(room: MessageChannel, request: MessageWriteRequest, reply: ChatMessage | null = null): void {
    if (this.state.current() === room) {
      this.sendWithLocalCopy(room, request, reply);
      return;
    }
    room.send(request).subscribe({
      error: (error: unknown) => console.error('sendChatMessage error:', error),
    });
  }

  /** Sends a message that was not sent once more. */
  retry(localId: string): void {
    const waiting = this.pending.get(localId);
    if (!waiting || this.state.current() !== waiting.room) return;
    this.state.messages.update((list) => markSending(list, localId));
    this.send(waiting.room, localId, waiting.request);
  }

  /** Gives up a message that was not sent. */
  discard(localId: string): void {
    this.pending.delete(localId);
    this.state.messages.update((list) => discardLocal(list, localId));
  }

  /**
   * Deletes a message once the user confirmed. It changes in the list only when the service
   * confirms; a refusal keeps it and says why under it.
   */
  delete(message: ChatMessage): void {
    const room = this.state.current();
    if (!room) return;
    this.setDeleteError(message.id, null);
    this.deleting.update((ids) => new Set(ids).add(message.id));
    const done = (error: string | null) => {
      this.deleting.update((ids) => new Set([...ids].filter((id) => id !== message.id)));
      if (this.state.current() !== room) return;
      if (error === null) this.state.deleted(message.id);
      else this.setDeleteError(message.id, error);
    };
    room.delete(message.id).subscribe({
      next: (answer) => {
        if (!answer.success) console.error('Delete failed:', answer.message);
        done(answer.success ? null : answer.message || DELETE_FAILED_TEXT);
      },
      error: (error: unknown) => {
        console.error('Delete error:', error);
        done(DELETE_FAILED_TEXT);
      },
    });
  }

  /** Toggles the user's reaction at once, then takes the reactions the service answers with. */
  toggleReaction(message: ChatMessage, emoji: string): void {
    const room = this.state.current();
    const userId = this.auth.user()?.id;
    if (!room || !userId) return;
    this.state.replaceMessage(message.id, (m) => toggleReactionLocally(m, emoji, userId));
    room.react(message.id, emoji).subscribe({
      next: (answer) => {
        const reactions = answer.success ? answer.data?.reactions : undefined;
        if (reactions && this.state.current() === room) {
          this.state.replaceMessage(message.id, (m) => ({ ...m, reactions }));
        }
      },
      error: (error: unknown) => console.error('toggleReaction error:', error),
    });
  }

  private saveEdit(room: MessageChannel, message: ChatMessage, content: string): void {
    this.saving.set(true);
    room.edit(message.id, content).subscribe({
      next: (answer) => {
        this.saving.set(false);
        // The new text arrives with the hub's copy of the message, as for every other reader.
        if (answer.success && this.editing() === message) this.cancelEdit();
      },
      error: (error: unknown) => {
        this.saving.set(false);
        console.error('editChatMessage error:', error);
      },
    });
  }

  private sendWithLocalCopy(room: MessageChannel, request: MessageWriteRequest, reply: ChatMessage | null): void {
    const user = this.auth.user();
    const now = Math.max(Date.now(), this.lastLocalTime + 1);
    this.lastLocalTime = now;
    const localId = `${LOCAL_ID_PREFIX}${now}`;
    const local: LocalMessage = {
      id: localId,
      chatRoomId: room.messageRoomId,
      communityId: room.communityId,
      author: {
        userId: user?.id ?? '',
        firstName: user?.firstName ?? '',
        lastName: user?.lastName ?? '',
        profileImageUrl: user?.profileImageUrl ?? null,
        profileColor: user?.profileColor ?? null,
      },
      content: request.content,
      createdAt: new Date(now).toISOString(),
      isDeleted: false,
      reactions: [],
      imageUrls: request.imageUrls,
      fileUrl: request.fileUrl,
      fileName: request.fileName,
      fileSize: request.fileSize,
      fileContentType: request.fileContentType,
      sendState: 'sending',
      ...(reply
        ? {
            replyToMessageId: reply.id,
            replyToAuthorName: `${reply.author.firstName} ${reply.author.lastName}`.trim(),
            replyToContentSnippet: Array.from(reply.content).slice(0, REPLY_SNIPPET_LENGTH).join(''),
          }
        : {}),
    };
    this.pending.set(localId, { room, request });
    // Written far back in the room, the message still goes at the present end.
    this.state.jumpToNewest();
    this.state.messages.update((list) => [...list, local]);
    this.state.scrollToBottom$.next();
    this.send(room, localId, request);
  }

  private send(room: MessageChannel, localId: string, request: MessageWriteRequest): void {
    // The service's reason is kept with the copy: a refusal such as being blocked is no hiccup
    // that a retry mends.
    const failed = (reason: string | null | undefined, error?: unknown) => {
      console.error('sendChatMessage error:', error ?? reason);
      if (this.state.current() === room) this.state.messages.update((list) => markFailed(list, localId, reason));
    };
    room.send(request).subscribe({
      next: (answer) => {
        if (!answer.success || !answer.data) return failed(answer.message);
        const stored = answer.data;
        this.pending.delete(localId);
        if (this.state.current() === room) this.state.messages.update((list) => replaceSent(list, localId, stored));
      },
      error: (error: unknown) => failed(errorMessage(error, ''), error),
    });
  }

  private setDeleteError(id: string, error: string | null): void {
    this.deleteErrors.update((errors) => {
      const next = new Map(errors);
      if (error === null) next.delete(id);
      else next.set(id, error);
      return next;
    });
  }
}
