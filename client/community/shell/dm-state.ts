import { Injectable, computed, inject, signal } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { ChatMessage } from '../../api/records/chat';
import { DmConversation } from '../../api/records/direct-message';
import { ChatService } from '../../realtime/chat-service/chat-service';
import { mergeLive } from '../../realtime/chat-room/message-rules/message-merge';
import { HubSession } from './hub-session';

/** Messages of a conversation's first page. */
export const DM_PAGE_SIZE = 50;

/** Direct-message mode: the conversation list, the open conversation and its messages. */
@Injectable()
export class DmState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly hub = inject(HubSession);

  readonly dmMode = signal(false);
  readonly conversations = signal<readonly DmConversation[]>([]);
  readonly loading = signal(false);
  readonly selectedConversation = signal<DmConversation | null>(null);
  readonly messages = signal<readonly ChatMessage[]>([]);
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
    this.selectedConversation.set(null);
    this.messages.set([]);
  }

  /** Leaves direct-message mode and closes the conversation. */
  leave(): void {
    this.dmMode.set(false);
    this.selectedConversation.set(null);
    this.messages.set([]);
  }

  /** Opens a conversation: marks it read and loads its newest messages. */
  selectDmConversation(conversation: DmConversation): void {
    this.dmMode.set(true);
    this.selectedConversation.set(conversation);
    if (conversation.hasUnread) {
      this.conversations.update((list) => list.map((c) => (c.id === conversation.id ? { ...c, hasUnread: false } : c)));
      this.api.markDmAsRead(conversation.id).subscribe({ error: () => undefined });
    }
    this.hub.afterReady(async () => {
      await this.chat.joinDmConversation(conversation.id);
      this.hub.ensureSubscribed();
    }, 'Join conversation failed:');
    this.messages.set([]);
    this.api.getDmMessages(conversation.id, undefined, DM_PAGE_SIZE).subscribe({
      next: (answer) => {
        if (this.selectedConversation()?.id === conversation.id && answer.success)
          this.messages.set(answer.messages ?? []);
      },
      error: (error: unknown) => console.error('loadDmMessages error:', error),
    });
  }

  /** True when the message belongs to the conversation on screen. */
  isOpen(chatRoomId: string): boolean {
    return this.dmMode() && this.selectedConversation()?.conversationId === chatRoomId;
  }

  /**
   * A live direct message. The open conversation merges it and stays read; any other is
   * marked unread. Either way the list is reloaded. Returns whether it was on screen.
   */
  receive(message: ChatMessage): boolean {
    const open = this.isOpen(message.chatRoomId);
    if (open) {
      this.messages.set(mergeLive(this.messages(), message).list);
      const conversation = this.selectedConversation();
      if (conversation) this.api.markDmAsRead(conversation.id).subscribe({ error: () => undefined });
    } else {
      this.conversations.update((list) =>
        list.map((c) => (c.conversationId === message.chatRoomId ? { ...c, hasUnread: true } : c)),
      );
    }
    void this.loadDmConversations();
    return open;
  }
}
