import { ChangeDetectionStrategy, Component, ElementRef, computed, inject, input, viewChild } from '@angular/core';
import { AttachmentMenu, PickedFiles } from './attachment-menu';
import { PendingAttachments } from './pending-attachments';
import { replySnippet as quote, typingText } from '../message-rules/message-layout';
import { TypingThrottle } from '../message-rules/typing-throttle';
import { MentionCandidate, MentionLookup } from '../room-messages/mention-lookup';
import { RoomAttachments } from '../room-messages/room-attachments';
import { RoomComposer } from '../room-messages/room-composer';
import { RoomMessagesState } from '../room-messages/room-messages-state';

/**
 * The input under a room's or conversation's messages: Enter sends, Shift+Enter starts a new
 * line, Escape ends an edit or a reply, ArrowUp in an empty input edits the user's newest message.
 */
@Component({
  selector: 'app-message-composer',
  imports: [AttachmentMenu, PendingAttachments],
  templateUrl: './message-composer.html',
  styleUrl: './message-composer.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  providers: [MentionLookup],
})
export class MessageComposer {
  protected readonly composer = inject(RoomComposer);
  protected readonly state = inject(RoomMessagesState);
  protected readonly mentions = inject(MentionLookup);
  protected readonly attachments = inject(RoomAttachments);
  private readonly throttle = new TypingThrottle();
  private readonly input = viewChild<ElementRef<HTMLTextAreaElement>>('input');

  /** What the empty input invites to, "Message #general" say. */
  readonly prompt = input.required<string>();
  /** Members may be mentioned (the user has at least a paid role, where the channel has mentions). */
  readonly canMention = input(false);
  /** Images, videos and files may be attached from the menu. */
  readonly canAttach = input(false);

  protected readonly placeholder = computed(() => (this.attachments.sending() ? 'Sending...' : this.prompt()));
  private readonly mentionsOn = computed(() => this.canMention() && this.state.current()?.traits.mentions === true);
  protected readonly canSend = computed(
    () =>
      !this.attachments.sending() &&
      !this.composer.saving() &&
      (this.composer.text().trim() !== '' || (this.attachments.hasPending() && !this.composer.editing())),
  );
  protected readonly typing = computed(() => typingText(this.state.typingUsers().map((user) => user.firstName)));
  protected readonly replySnippet = computed(() => quote(this.composer.replyTo()?.content ?? ''));
  /** The start of the message being edited, where the channel quotes it. */
  protected readonly editSnippet = computed(() =>
    this.state.current()?.traits.quotesEdited ? quote(this.composer.editing()?.content ?? '') : '',
  );

  /** Puts the caret in the input, as after choosing reply or edit. */
  focus(): void {
    this.input()?.nativeElement.focus();
  }

  protected changed(text: string, caret: number): void {
    this.composer.setText(text);
    const channel = this.state.current();
    if (channel && this.mentionsOn()) this.mentions.changed(text, caret, channel.communityId);
    if (channel && text.trim() !== '' && this.throttle.trySignal()) void channel.typing();
  }

  /** Sends the text, with what waits to be attached; an edit is saved instead. */
  protected send(): void {
    if (!this.canSend()) return;
    const mentioned = this.mentions.takeMentionedIds();
    if (this.attachments.hasPending() && !this.composer.editing()) this.attachments.send(mentioned);
    else this.composer.submit(mentioned);
    this.mentions.close();
    this.throttle.reset();
    this.focus();
  }

  protected attach({ kind, files }: PickedFiles): void {
    if (kind === 'image') this.attachments.addImages(files);
    else if (kind === 'video') this.attachments.uploadVideo(files[0]);
    else this.attachments.chooseFile(files[0]);
  }

  /** An image on the clipboard is attached; text pastes as usual. */
  protected paste(event: ClipboardEvent): void {
    if (this.attachments.pasted(event.clipboardData?.items)) event.preventDefault();
  }

  protected insert(member: MentionCandidate): void {
    const inserted = this.mentions.choose(this.composer.text(), member);
    if (!inserted) return;
    this.composer.setText(inserted.text);
    const field = this.input()?.nativeElement;
    if (!field) return;
    field.value = inserted.text;
    field.focus();
    field.setSelectionRange(inserted.caret, inserted.caret);
  }

  protected keydown(event: KeyboardEvent): void {
    if (this.mentions.open() && this.listKey(event)) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
      event.preventDefault();
      this.send();
      return;
    }
    if (event.key === 'Escape' && this.composer.cancel()) {
      event.preventDefault();
      return;
    }
    if (event.key === 'ArrowUp' && this.composer.text() === '') {
      const own = this.composer.lastOwnMessage();
      if (!own) return;
      event.preventDefault();
      this.composer.startEdit(own);
    }
  }

  /** Keys the open mention list takes; true when it took this one. */
  private listKey(event: KeyboardEvent): boolean {
    const current = this.mentions.current();
    switch (event.key) {
      case 'ArrowDown':
        this.mentions.move(1);
        return true;
      case 'ArrowUp':
        this.mentions.move(-1);
        return true;
      case 'Enter':
      case 'Tab':
        if (current) this.insert(current);
        return current !== null;
      case 'Escape':
        this.mentions.close();
        return true;
      default:
        return false;
    }
  }
}
