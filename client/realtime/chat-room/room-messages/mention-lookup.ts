import { Injectable, inject, signal } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { MentionableMember } from '../../../api/records/member';
import { MentionInsertion, MentionQuery, insertMention, mentionQueryAt } from '../message-rules/mention-query';

/** A member the list offers, with the fields it shows. */
export interface MentionCandidate {
  readonly userId: string;
  readonly firstName: string;
  readonly lastName: string;
}

/** Pause after the last key before the members are looked up. */
export const MENTION_DEBOUNCE_MS = 100;

/**
 * The composer's "@" list: it follows the mention being typed at the caret, looks members up
 * once typing pauses, moves its selection by keys and remembers whom the text mentions.
 */
@Injectable()
export class MentionLookup {
  private readonly api = inject(ApiService);
  private timer: ReturnType<typeof setTimeout> | null = null;
  private mention: MentionQuery | null = null;
  /** Answers to anything but the newest lookup are dropped. */
  private lookup = 0;

  readonly members = signal<readonly MentionCandidate[]>([]);
  readonly open = signal(false);
  readonly selected = signal(0);
  readonly mentioned = signal<readonly MentionCandidate[]>([]);

  /** The text or caret changed: opens, updates or closes the list. */
  changed(text: string, caret: number, communityId: string): void {
    this.mention = mentionQueryAt(text, caret);
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (!this.mention) {
      this.close();
      return;
    }
    this.selected.set(0);
    const query = this.mention.query;
    const lookup = ++this.lookup;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.api.searchMentionableMembers(communityId, query).subscribe({
        next: (answer) => {
          if (lookup !== this.lookup || !this.mention || !answer.success) return;
          this.members.set((answer.members ?? []).flatMap(candidate));
          this.open.set(true);
        },
        error: (error: unknown) => console.error('searchMentionableMembers error:', error),
      });
    }, MENTION_DEBOUNCE_MS);
  }

  /** Moves the selection, stopping at either end. */
  move(step: number): void {
    const last = this.members().length - 1;
    this.selected.update((at) => Math.min(Math.max(at + step, 0), Math.max(last, 0)));
  }

  /** The selected member, when the list shows one. */
  current(): MentionCandidate | null {
    return this.open() ? (this.members()[this.selected()] ?? null) : null;
  }

  /** Writes the member's name in place of the query and remembers them once. */
  choose(text: string, member: MentionCandidate): MentionInsertion | null {
    const mention = this.mention;
    this.close();
    if (!mention) return null;
    if (!this.mentioned().some((m) => m.userId === member.userId)) this.mentioned.update((list) => [...list, member]);
    return insertMention(text, mention, member);
  }

  /** The ids to send with the message; the list starts over afterwards. */
  takeMentionedIds(): string[] {
    const ids = this.mentioned().map((member) => member.userId);
    this.mentioned.set([]);
    return ids;
  }

  close(): void {
    this.lookup++;
    this.mention = null;
    this.open.set(false);
    this.members.set([]);
    this.selected.set(0);
  }
}

// The answer's records are loosely typed; a member without an id cannot be mentioned.
function candidate(member: MentionableMember): MentionCandidate[] {
  const text = (value: unknown) => (typeof value === 'string' ? value : '');
  if (!member.userId) return [];
  return [{ userId: member.userId, firstName: text(member['firstName']), lastName: text(member['lastName']) }];
}
