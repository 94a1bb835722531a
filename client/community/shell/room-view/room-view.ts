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
  signal,
  viewChild,
} from '@angular/core';
import { ChatMessage } from '../../../api/records/chat';
import { AuthService } from '../../../foundation/session/auth-service';
import { LocalMessage } from '../../../realtime/chat-room/message-rules/message-merge';
import { newDividerIndex, startsGroup } from '../../../realtime/chat-room/message-rules/message-layout';
import { EmojiPicker } from '../../../realtime/chat-room/message-view/emoji-picker';
import { MessageComposer } from '../../../realtime/chat-room/message-view/message-composer';
import { MemberPanel } from '../../../realtime/chat-room/message-view/member-panel';
import { MessageAction, MessageItem } from '../../../realtime/chat-room/message-view/message-item';
import { pickerPlacement } from '../../../realtime/chat-room/message-view/picker-placement';
import { RoomAttachments } from '../../../realtime/chat-room/room-messages/room-attachments';
import { RoomComposer } from '../../../realtime/chat-room/room-messages/room-composer';
import { RoomMembers } from '../../../realtime/chat-room/room-messages/room-members';
import {
  LOAD_OLDER_PX,
  isNearBottom,
  scrollTopAfterPrepend,
} from '../../../realtime/chat-room/room-messages/message-window';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ConfirmAction, ConfirmDialog } from '../../confirm-dialog/confirm-dialog';
import { ReportDialog } from '../../report-dialog/report-dialog';
import { roleOf } from '../shell-entries';
import { ShellState } from '../shell-state';
import { RoomReport } from './room-report';

/** Role from which a member may post in an admin-only room, and attach files anywhere. */
const ADMIN_ROLE = 2;
/** Role of an active membership, from which the member list may be seen. */
const MEMBER_ROLE = 1;

/** A message as the list draws it. */
interface Row {
  readonly message: LocalMessage;
  readonly header: boolean;
  readonly divider: boolean;
}

/** The open room: its header, its messages, and the composer under them. */
@Component({
  selector: 'app-room-view',
  imports: [A11yModule, ConfirmDialog, EmojiPicker, MemberPanel, MessageComposer, MessageItem, ReportDialog],
  templateUrl: './room-view.html',
  styleUrls: ['./view-frame.css', './room-view.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  providers: [RoomAttachments, RoomMembers, RoomReport],
})
export class RoomView {
  private readonly shell = inject(ShellState);
  private readonly auth = inject(AuthService);
  private readonly injector = inject(Injector);
  protected readonly rooms = this.shell.rooms;
  protected readonly state = inject(RoomMessagesState);
  protected readonly composer = inject(RoomComposer);
  protected readonly members = inject(RoomMembers);
  protected readonly report = inject(RoomReport);
  private readonly pane = viewChild<ElementRef<HTMLElement>>('pane');
  private readonly input = viewChild(MessageComposer);

  protected readonly deleteActions: readonly ConfirmAction[] = [{ label: 'Delete', value: 'delete', style: 'danger' }];
  protected readonly confirmDelete = signal<ChatMessage | null>(null);
  protected readonly picker = signal<{ message: ChatMessage; top: number; left: number } | null>(null);
  protected readonly lightbox = signal<string | null>(null);

  protected readonly userId = computed(() => this.auth.user()?.id ?? null);
  protected readonly role = computed(() => roleOf(this.shell.selectedSummary()));
  protected readonly isMember = computed(() => this.role() >= MEMBER_ROLE);
  protected readonly canAttach = computed(() => this.role() >= ADMIN_ROLE);
  protected readonly readOnly = computed(
    () => this.rooms.selectedRoom()?.isAdminOnly === true && this.role() < ADMIN_ROLE,
  );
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
    if (pane.scrollTop < LOAD_OLDER_PX && this.state.hasMore()) this.loadOlder(pane);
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
        const communityId = this.state.current()?.communityId;
        if (communityId) this.report.start(message, communityId);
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

  private loadOlder(pane: HTMLElement): void {
    this.keepInPlace(pane, this.state.loadOlder());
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
