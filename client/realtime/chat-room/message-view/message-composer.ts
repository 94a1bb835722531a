import { ChangeDetectionStrategy, Component, ElementRef, computed, inject, input, viewChild } from '@angular/core';
import { ChatService } from '../../chat-service/chat-service';
import { typingText } from '../message-rules/message-layout';
import { TypingThrottle } from '../message-rules/typing-throttle';
import { MentionCandidate, MentionLookup } from '../room-messages/mention-lookup';
import { RoomComposer } from '../room-messages/room-composer';
import { RoomMessagesState } from '../room-messages/room-messages-state';

/** Characters of the replied message the reply banner shows. */
const BANNER_SNIPPET_LENGTH = 80;

/**
 * The input under a room's messages: Enter sends, Shift+Enter starts a new line, Escape ends an
 * edit or a reply, ArrowUp in an empty input edits the user's newest message.
 */
@Component({
  selector: 'app-message-composer',
  templateUrl: './message-composer.html',
  styleUrl: './message-composer.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  providers: [MentionLookup],
})
export class MessageComposer {
  protected readonly composer = inject(RoomComposer);
  protected readonly state = inject(RoomMessagesState);
  private readonly chat = inject(ChatService);
  protected readonly mentions = inject(MentionLookup);
  private readonly throttle = new TypingThrottle();
  private readonly input = viewChild<ElementRef<HTMLTextAreaElement>>('input');

  readonly roomName = input.required<string>();
  /** True while an attachment is being sent. */
  readonly sending = input(false);
  /** Members may be mentioned (the user has at least a paid role). */
  readonly canMention = input(false);

  protected readonly placeholder = computed(() => (this.sending() ? 'Sending...' : `Message #${this.roomName()}`));
  protected readonly typing = computed(() => typingText(this.state.typingUsers().map((user) => user.firstName)));
  protected readonly replySnippet = computed(() => {
    const characters = Array.from(this.composer.replyTo()?.content ?? '');
    const start = characters.slice(0, BANNER_SNIPPET_LENGTH).join('');
    return characters.length > BANNER_SNIPPET_LENGTH ? `${start}...` : start;
  });

  /** Puts the caret in the input, as after choosing reply or edit. */
  focus(): void {
    this.input()?.nativeElement.focus();
  }

  protected changed(text: string, caret: number): void {
    this.composer.setText(text);
    const communityId = this.state.current()?.communityId;
    if (this.canMention() && communityId) this.mentions.changed(text, caret, communityId);
    const roomId = this.state.roomId();
    if (roomId && text.trim() !== '' && this.throttle.trySignal()) void this.chat.sendTyping(roomId);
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
      this.composer.submit(this.mentions.takeMentionedIds());
      this.mentions.close();
      this.throttle.reset();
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
