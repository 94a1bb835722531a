import { Injectable, computed, inject, signal } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { ApiResult } from '../../api/records/api-result';
import { ChatMessage } from '../../api/records/chat';
import { DmConversation } from '../../api/records/direct-message';
import { ChatService } from '../../realtime/chat-service/chat-service';
import { MessageChannels, isConversation } from '../../realtime/chat-room/room-messages/message-channel';
import { RoomComposer } from '../../realtime/chat-room/room-messages/room-composer';
import { RoomMessagesState } from '../../realtime/chat-room/room-messages/room-messages-state';
import { liveDirectMessage } from './dm-rules';
import { HubSession } from './hub-session';

/**
 * Direct-message mode: the conversation list and the open conversation. Its messages live in
 * the shell's one message list, as a room's do, on the conversation's channel.
 */
@Injectable()
export class DmState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly hub = inject(HubSession);
  private readonly channels = inject(MessageChannels);
  private readonly messages = inject(RoomMessagesState);
  private readonly composer = inject(RoomComposer);

  readonly dmMode = signal(false);
  readonly conversations = signal<readonly DmConversation[]>([]);
  readonly loading = signal(false);
  readonly selectedConversation = signal<DmConversation | null>(null);
  /** The new-message picker is open. */
  readonly pickerOpen = signal(false);
  /** The rail's badge: conversations with unread messages. */
  readonly unreadCount = computed(() => this.conversations().filter((c) => c.hasUnread).length);

  /** Runs after every successful list load; the shell refills the notification list there. */
  onListLoaded: () => void = () => undefined;

  /** Loads the conversation list; joins every conversation's group once the hub is ready. */
  loadDmConversations(showLoading = false, selectFirst = false): Promise<void> {
    if (showLoading) this.loading.set(true);
    return new Promise((done) => {
      this.api.getDmConversations().subscribe({
        next: (answer) => {
          this.loading.set(false);
          if (answer.success) {
            const open = this.dmMode() ? this.selectedConversation()?.id : undefined;
            const list = (answer.conversations ?? []).map((c) => (c.id === open ? { ...c, hasUnread: false } : c));
            this.conversations.set(list);
            // The open conversation follows the list too: blocked from another window, say.
            const fresh = list.find((c) => c.id === open);
            if (fresh) this.selectedConversation.set(fresh);
            this.onListLoaded();
            for (const conversation of list) {
              this.hub.afterReady(() => this.chat.joinDmConversation(conversation.id), 'Join conversation failed:');
            }
            if (selectFirst && !this.selectedConversation() && list[0]) this.selectDmConversation(list[0]);
          }
          done();
        },
        error: () => {
          this.loading.set(false);
          done();
        },
      });
    });
  }

  /** Switches direct-message mode on with no conversation open. */
  enter(): void {
    this.dmMode.set(true);
    this.close();
  }

  /** Leaves direct-message mode and closes the conversation. */
  leave(): void {
    this.dmMode.set(false);
    this.close();
  }

  /** Opens a conversation: marks it read and loads its newest messages. */
  selectDmConversation(conversation: DmConversation): void {
    this.dmMode.set(true);
    this.selectedConversation.set(conversation);
    this.composer.roomChanged();
    if (conversation.hasUnread) {
      this.conversations.update((list) => list.map((c) => (c.id === conversation.id ? { ...c, hasUnread: false } : c)));
    }
    this.hub.afterReady(async () => {
      await this.chat.joinDmConversation(conversation.id);
      this.hub.ensureSubscribed();
    }, 'Join conversation failed:');
    // The first page marks the conversation read once it is on screen.
    this.messages.open(
      this.channels.conversation(conversation, () => void this.loadDmConversations()),
      null,
    );
  }

  /**
   * A live direct message: the open conversation merges it and stays read, another one is
   * marked unread. Either way the list is reloaded. Returns whether to tell the user of it.
   */
  receive(message: ChatMessage, userId: string | undefined): boolean {
    const open = this.dmMode() ? (this.selectedConversation()?.conversationId ?? null) : null;
    const outcome = liveDirectMessage(message, open, userId);
    if (outcome.merge) this.messages.receive(message);
    if (outcome.markUnread) {
      this.conversations.update((list) =>
        list.map((c) => (c.conversationId === message.chatRoomId ? { ...c, hasUnread: true } : c)),
      );
    }
    void this.loadDmConversations();
    return outcome.notify;
  }

  /**
   * Blocks or unblocks the other person; every conversation with them follows once the service
   * agrees. A refusal changes nothing.
   */
  setBlocked(userId: string, blocked: boolean): void {
    const call: Observable<ApiResult> = blocked ? this.api.blockUser(userId) : this.api.unblockUser(userId);
    call.subscribe({
      next: (answer) => {
        if (!answer.success) return;
        const mark = (c: DmConversation) => (c.otherUser.userId === userId ? { ...c, isBlocked: blocked } : c);
        this.conversations.update((list) => list.map(mark));
        const open = this.selectedConversation();
        if (open) this.selectedConversation.set(mark(open));
      },
      error: (error: unknown) => console.error(blocked ? 'blockUser error:' : 'unblockUser error:', error),
    });
  }

  private close(): void {
    this.selectedConversation.set(null);
    // A room the user moved to keeps its messages; only a conversation's are put away.
    if (isConversation(this.messages.current())) {
      this.messages.close();
      this.composer.roomChanged();
    }
  }
}
