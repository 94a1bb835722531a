import { DOCUMENT } from '@angular/common';
import { Injectable, inject } from '@angular/core';
import { Router } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { ChatRoom } from '../../api/records/chat';
import { DmConversation } from '../../api/records/direct-message';
import { NotificationEntry } from '../../realtime/notifications/notification-entry';
import { NotificationService } from '../../realtime/notifications/notification-service';
import { ShellState } from './shell-state';

/** First wait before looking for a room or conversation that is still loading. */
export const FIRST_LOOK_MS = 300;
/** Wait between further looks. */
export const NEXT_LOOK_MS = 200;
/** Looks before giving up. */
export const MAX_LOOKS = 25;
/** Wait before scrolling to a named message, so its room has drawn. */
export const SCROLL_DELAY_MS = 500;
/** How long the message scrolled to stays highlighted. */
export const HIGHLIGHT_MS = 2000;

/** Opens the source of a notification entry: a room and message, a conversation, or an inbox. */
@Injectable()
export class NotificationRouting {
  private readonly shell = inject(ShellState);
  private readonly list = inject(NotificationService);
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly document = inject(DOCUMENT);
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();

  /** Opens what an entry refers to; kinds without a source do nothing. */
  open(entry: NotificationEntry): void {
    const data = entry.data ?? {};
    switch (entry.type) {
      case 'dm':
        this.openConversation(text(data['roomId']), data['otherUser'] !== undefined);
        return;
      case 'chat':
      case 'mention':
        if (!entry.data) return;
        this.list.markAsRead(entry.id);
        if (entry.type === 'mention') this.api.markNotificationRead(entry.id).subscribe({ error: () => undefined });
        this.openRoom(text(data['communityId']), text(data['roomId']), text(data['messageId']));
        return;
      case 'inbox':
        if (!entry.data) return;
        this.list.markAsRead(entry.id);
        this.openInbox(text(data['communityId']) ?? text(data['chatRoomId'])?.split('_')[1]);
        return;
    }
  }

  /** Cancels every pending look. */
  cancel(): void {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
  }

  private openRoom(communityId: string | undefined, roomId: string | undefined, messageId: string | undefined): void {
    if (!roomId) return;
    this.shell.dm.leave();
    const selected = this.shell.selectedCommunity();
    if (communityId && communityId !== selected.id) {
      const entry = this.shell.communities().find((c) => c.id === communityId && !c.isHome);
      if (!entry) return;
      this.shell.selectCommunity(entry);
      this.lookFor(
        () => this.shell.rooms.findRoom(roomId),
        (room) => this.showRoom(room, messageId),
      );
      return;
    }
    const room = this.shell.rooms.findRoom(roomId);
    if (room) this.showRoom(room, messageId);
  }

  private showRoom(room: ChatRoom, messageId: string | undefined): void {
    const community = this.shell.selectedCommunity();
    const home = `/app/community/${encodeURIComponent(community.id)}`;
    // From another page (the notifications list, say) the room only shows on its community's page.
    const there = this.router.url === home ? Promise.resolve(true) : this.router.navigateByUrl(home);
    void there.then(() => {
      this.shell.selectRoom(room);
      if (messageId) this.later(SCROLL_DELAY_MS, () => this.scrollToMessage(messageId));
    });
  }

  private scrollToMessage(messageId: string): void {
    const element = this.document.getElementById(`message-${messageId}`);
    if (!element) return;
    element.scrollIntoView({ behavior: 'smooth', block: 'center' });
    element.classList.add('highlighted');
    this.later(HIGHLIGHT_MS, () => element.classList.remove('highlighted'));
  }

  private openConversation(roomId: string | undefined, live: boolean): void {
    if (!roomId) return;
    if (!this.shell.dmMode()) this.shell.enterDmMode();
    // A live entry names the conversation as its messages do; one of the service names its id.
    const find = () =>
      this.shell.dm.conversations().find((c) => (live ? c.conversationId === roomId : c.id === roomId)) ?? null;
    const open = (conversation: DmConversation) => this.shell.selectConversation(conversation);
    const found = find();
    if (found) {
      open(found);
      return;
    }
    void this.shell.dm.loadDmConversations();
    this.lookFor(find, open);
  }

  private openInbox(communityId: string | undefined): void {
    if (this.shell.adminMode()) {
      void this.router.navigateByUrl('/app/admin/inbox');
      return;
    }
    const selected = this.shell.selectedCommunity();
    const target = communityId ?? (selected.isHome ? undefined : selected.id);
    if (target) void this.router.navigateByUrl(`/app/community/${encodeURIComponent(target)}/inbox`);
  }

  private lookFor<T>(find: () => T | null, found: (item: T) => void): void {
    let looks = 0;
    const look = () => {
      const item = find();
      if (item) {
        found(item);
        return;
      }
      if (++looks < MAX_LOOKS) this.later(NEXT_LOOK_MS, look);
    };
    this.later(FIRST_LOOK_MS, look);
  }

  private later(ms: number, task: () => void): void {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      task();
    }, ms);
    this.timers.add(timer);
  }
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}
