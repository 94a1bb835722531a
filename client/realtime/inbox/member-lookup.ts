import { computed, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { MemberRow } from '../../api/records/member';
import { InboxMember, writableMembers } from './inbox-rules';

/** How long typing must pause before the members are looked up. */
export const MEMBER_SEARCH_DELAY_MS = 300;

/**
 * Looks members up for an administrator while they type: once typing pauses, or at once when
 * asked. Only members who are not administrators are offered, and none of those `chosen`
 * already holds. A failed lookup offers nothing and says nothing.
 */
export class MemberLookup {
  private readonly rows = signal<readonly MemberRow[]>([]);
  /** A lookup is under way. */
  readonly searching = signal(false);
  /** A lookup has answered since the text last changed, so an empty result means "none". */
  readonly answered = signal(false);
  /** The members to offer. */
  readonly members = computed<readonly InboxMember[]>(() => writableMembers(this.rows(), this.chosen()));

  private timer: ReturnType<typeof setTimeout> | undefined;
  private request: Subscription | null = null;

  constructor(
    private readonly api: ApiService,
    private readonly pageSize: number,
    private readonly chosen: () => ReadonlySet<string> = () => new Set(),
  ) {}

  /** The text changed: look it up once typing pauses; an empty text clears the offer. */
  typed(communityId: string, text: string): void {
    this.cancel();
    this.answered.set(false);
    if (!text.trim()) {
      this.rows.set([]);
      return;
    }
    // Said from the first key on, so that the wait for the pause does not read as "nothing found".
    this.searching.set(true);
    this.timer = setTimeout(() => this.now(communityId, text), MEMBER_SEARCH_DELAY_MS);
  }

  /** Looks the text up at once. */
  now(communityId: string, text: string): void {
    this.cancel();
    const search = text.trim();
    if (!communityId || !search) return;
    this.searching.set(true);
    this.request = this.api.getMembers(communityId, { search, page: 1, pageSize: this.pageSize }).subscribe({
      next: (answer) => this.settle(answer.success ? (answer.members ?? []) : []),
      error: () => this.settle([]),
    });
  }

  /** Forgets the text, the offer and any lookup under way. */
  clear(): void {
    this.cancel();
    this.rows.set([]);
    this.answered.set(false);
  }

  private settle(rows: readonly MemberRow[]): void {
    this.searching.set(false);
    this.answered.set(true);
    this.rows.set(rows);
  }

  private cancel(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
    this.request?.unsubscribe();
    this.request = null;
    this.searching.set(false);
  }
}
