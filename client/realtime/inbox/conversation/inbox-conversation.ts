import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  effect,
  inject,
  input,
  output,
  viewChild,
} from '@angular/core';
import { _IdGenerator } from '@angular/cdk/a11y';
import { InboxMessage } from '../../../api/records/inbox';
import { personName, roleBadge } from '../inbox-rules';
import { messageTime } from '../inbox-time';
import { InboxDraft, ThreadMessages } from '../thread-messages';

/** How long after a change the list shows its end, so that the new rows are drawn first. */
const SCROLL_DELAY_MS = 50;

/**
 * One inbox thread on screen: its messages as bubbles (the user's own on the right) with paging
 * back, and the box to write in. Text is bound as text, never as markup, with its line breaks
 * kept. Enter sends; Shift+Enter starts a new line. What an empty thread says is projected in as
 * `[empty]`.
 */
@Component({
  selector: 'app-inbox-conversation',
  templateUrl: './inbox-conversation.html',
  styleUrls: ['./inbox-conversation.css', '../inbox-fields.css', '../../chat-room-admin/buttons.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class InboxConversation {
  readonly thread = input.required<ThreadMessages>();
  readonly draft = input.required<InboxDraft>();
  /** The signed-in user, whose messages stand on the right. */
  readonly userId = input.required<string>();
  readonly placeholder = input.required<string>();
  /** The name of the writing box for screen readers. */
  readonly fieldLabel = input.required<string>();
  /** The name of the message list for screen readers. */
  readonly listLabel = input('Messages');
  readonly loadingText = input('Loading...');
  /** Something the thread waits for before its messages (the thread itself) is on its way. */
  readonly busy = input(false);
  /** The user asks to send the draft. */
  readonly send = output<void>();

  protected readonly fieldId = inject(_IdGenerator).getId('inbox-field-');
  private readonly list = viewChild.required<ElementRef<HTMLElement>>('list');
  private scrollTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    effect((onCleanup) => {
      const subscription = this.thread().toEnd$.subscribe(() => this.showEnd());
      onCleanup(() => subscription.unsubscribe());
    });
    inject(DestroyRef).onDestroy(() => clearTimeout(this.scrollTimer));
  }

  protected isOwn(message: InboxMessage): boolean {
    return message.author?.userId === this.userId();
  }

  protected name(message: InboxMessage): string {
    return personName(message.author);
  }

  protected badge(message: InboxMessage): string | null {
    return roleBadge(message.author?.role);
  }

  protected time(message: InboxMessage): string {
    return messageTime(message.createdAt);
  }

  protected typed(event: Event): void {
    this.draft().text.set((event.target as HTMLTextAreaElement).value);
  }

  /** Enter sends, unless Shift asks for a new line or an input method is composing a character. */
  protected enter(event: KeyboardEvent): void {
    if (event.shiftKey || event.isComposing) return;
    event.preventDefault();
    this.send.emit();
  }

  protected submit(event: Event): void {
    event.preventDefault();
    this.send.emit();
  }

  private showEnd(): void {
    clearTimeout(this.scrollTimer);
    this.scrollTimer = setTimeout(() => {
      const list = this.list().nativeElement;
      list.scrollTop = list.scrollHeight;
    }, SCROLL_DELAY_MS);
  }
}
