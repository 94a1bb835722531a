import { A11yModule } from '@angular/cdk/a11y';
import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  Injector,
  afterNextRender,
  computed,
  inject,
  input,
  signal,
  viewChild,
} from '@angular/core';
import { ChatMessage } from '../../../api/records/chat';
import { AuthService } from '../../../foundation/session/auth-service';
import { LocalMessage } from '../../../realtime/chat-room/message-rules/message-merge';
import { newDividerIndex, startsGroup } from '../../../realtime/chat-room/message-rules/message-layout';
import { EmojiPicker } from '../../../realtime/chat-room/message-view/emoji-picker';
import { MessageComposer } from '../../../realtime/chat-room/message-view/message-composer';
import { MessageAction, MessageItem } from '../../../realtime/chat-room/message-view/message-item';
import { pickerPlacement } from '../../../realtime/chat-room/message-view/picker-placement';
import { isConversation } from '../../../realtime/chat-room/room-messages/message-channel';
import {
  LOAD_OLDER_PX,
  isNearBottom,
  scrollTopAfterPrepend,
} from '../../../realtime/chat-room/room-messages/message-window';
import { RoomAttachments } from '../../../realtime/chat-room/room-messages/room-attachments';
import { RoomComposer } from '../../../realtime/chat-room/room-messages/room-composer';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ConfirmAction, ConfirmDialog } from '../../confirm-dialog/confirm-dialog';
import { ReportDialog } from '../../report-dialog/report-dialog';
import { RoomReport } from './room-report';

/** A message as the list draws it. */
interface Row {
  readonly message: LocalMessage;
  readonly header: boolean;
  readonly divider: boolean;
}

/**
 * The messages of the open room or conversation and what is done with them: paging back and
 * forth while the reader's place stays put, the toolbar's actions with their picker and
 * dialogs, and the composer under the list, or the line saying why there is none. What shows
 * while the list is empty is the page's own, given as the content marked `empty`.
 */
@Component({
  selector: 'app-channel-pane',
  imports: [A11yModule, ConfirmDialog, EmojiPicker, MessageComposer, MessageItem, ReportDialog],
  templateUrl: './channel-pane.html',
  styleUrl: './channel-pane.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  providers: [RoomAttachments, RoomReport],
})
export class ChannelPane {
  private readonly auth = inject(AuthService);
  private readonly injector = inject(Injector);
  protected readonly state = inject(RoomMessagesState);
  protected readonly composer = inject(RoomComposer);
  protected readonly report = inject(RoomReport);
  private readonly pane = viewChild<ElementRef<HTMLElement>>('pane');
  private readonly input = viewChild(MessageComposer);

  /** The input's invitation, "Message #general" say. */
  readonly prompt = input.required<string>();
  readonly canMention = input(false);
  readonly canAttach = input(false);
  /** Why the user may not write here; the line replaces the composer while set. */
  readonly locked = input<string | null>(null);

  protected readonly deleteActions: readonly ConfirmAction[] = [{ label: 'Delete', value: 'delete', style: 'danger' }];
  protected readonly confirmDelete = signal<ChatMessage | null>(null);
  protected readonly picker = signal<{ message: ChatMessage; top: number; left: number } | null>(null);
  protected readonly lightbox = signal<string | null>(null);

  protected readonly userId = computed(() => this.auth.user()?.id ?? null);
  protected readonly rows = computed<Row[]>(() => {
    const messages = this.state.messages();
    const divider = newDividerIndex(messages, this.state.dividerTime());
    return messages.map((message, index) => ({
      message,
      header: startsGroup(messages[index - 1], message),
      divider: index === divider,
    }));
  });

  constructor() {
    const subscription = this.state.scrollToBottom$.subscribe(() => this.afterDraw(() => this.scrollToBottom()));
    inject(DestroyRef).onDestroy(() => subscription.unsubscribe());
    this.afterDraw(() => this.scrollToBottom());
  }

  protected onScroll(): void {
    const pane = this.pane()?.nativeElement;
    if (!pane) return;
    const nearBottom = isNearBottom(pane.scrollTop, pane.scrollHeight, pane.clientHeight);
    this.state.setNearBottom(nearBottom);
    if (pane.scrollTop < LOAD_OLDER_PX && this.state.hasMore()) this.keepInPlace(pane, this.state.loadOlder());
    else if (nearBottom && this.state.hasNewer()) this.keepInPlace(pane, this.state.loadNewer());
  }

  protected act(message: LocalMessage, action: MessageAction): void {
    switch (action.kind) {
      case 'toggle':
        this.composer.toggleReaction(message, action.emoji);
        return;
      case 'picker':
        this.togglePicker(message, action.at);
        return;
      case 'reply':
        this.picker.set(null);
        this.composer.startReply(message);
        this.input()?.focus();
        return;
      case 'edit':
        this.composer.startEdit(message);
        this.input()?.focus();
        return;
      case 'delete':
        this.confirmDelete.set(message);
        return;
      case 'retry':
        this.composer.retry(message.id);
        return;
      case 'discard':
        this.composer.discard(message.id);
        return;
      case 'image':
        this.lightbox.set(action.src);
        return;
      case 'report': {
        const channel = this.state.current();
        // A direct message belongs to no community; its report names none.
        if (channel) this.report.start(message, isConversation(channel) ? null : channel.communityId);
        return;
      }
    }
  }

  protected choose(emoji: string): void {
    const open = this.picker();
    this.picker.set(null);
    if (open) this.composer.toggleReaction(open.message, emoji);
  }

  protected confirmed(): void {
    const message = this.confirmDelete();
    this.confirmDelete.set(null);
    if (message) this.composer.delete(message);
  }

  private togglePicker(message: ChatMessage, button: DOMRect): void {
    if (this.picker()?.message.id === message.id) {
      this.picker.set(null);
      return;
    }
    this.picker.set({ message, ...pickerPlacement(button) });
  }

  /**
   * Keeps the message the reader sees where it is while pages come and go around it. It is held
   * by its lower edge: it may lose its author line once an older page puts the same author right
   * above it, and its text must not move when that happens.
   */
  private keepInPlace(pane: HTMLElement, change: Promise<boolean>): void {
    const oldHeight = pane.scrollHeight;
    const oldTop = pane.scrollTop;
    const anchor = firstVisibleMessage(pane);
    const anchorOffset = anchor ? offsetIn(pane, anchor) : 0;
    void change.then((added) => {
      if (!added) return;
      this.afterDraw(() => {
        const again = anchor && pane.contains(anchor) ? anchor : null;
        pane.scrollTop = again
          ? pane.scrollTop + offsetIn(pane, again) - anchorOffset
          : scrollTopAfterPrepend(oldTop, oldHeight, pane.scrollHeight);
      });
    });
  }

  private scrollToBottom(): void {
    const pane = this.pane()?.nativeElement;
    if (pane) pane.scrollTop = pane.scrollHeight;
  }

  private afterDraw(task: () => void): void {
    afterNextRender(task, { injector: this.injector });
  }
}

/** The first message row whose lower edge is inside the pane, or null. */
function firstVisibleMessage(pane: HTMLElement): HTMLElement | null {
  const top = pane.getBoundingClientRect().top;
  for (const row of pane.querySelectorAll<HTMLElement>('[id^="message-"]')) {
    if (row.getBoundingClientRect().bottom > top) return row;
  }
  return null;
}

/** How far an element's lower edge lies below the pane's visible top. */
function offsetIn(pane: HTMLElement, element: HTMLElement): number {
  return element.getBoundingClientRect().bottom - pane.getBoundingClientRect().top;
}
