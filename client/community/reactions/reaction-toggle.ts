import { inject } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiResult } from '../../api/records/api-result';
import { AuthService } from '../../foundation/session/auth-service';
import { ReactionIntent, ReactionState, optimisticReaction, withReactionsOf } from './reaction-list';

/** How a page reaches the item it shows and the service that holds its reactions. */
export interface ReactionToggleOptions<T, A> {
  /** The item on screen, or null while there is none. */
  readonly read: () => T | null;
  readonly write: (item: T) => void;
  /** Sends the key: the chosen one to add or change, the held one to take it back. */
  readonly send: (item: T, key: string) => Observable<A>;
  /** The item as the service's successful answer describes it. */
  readonly adopt: (item: T, answer: A) => T;
}

/**
 * The optimistic reaction changes of one page. The screen changes at once; then the answer to
 * the newest change decides: its data replace what is shown, or, on failure, what was shown
 * before that change comes back. Answers to older changes are dropped, so a slow answer cannot
 * undo a newer choice, and an answer about an item the page no longer shows changes nothing.
 * Only the reaction fields are restored, so a comment added meanwhile stays. Must be created in
 * an injection context.
 */
export class ReactionToggle<T extends ReactionState & { readonly id: string }, A extends ApiResult> {
  private readonly auth = inject(AuthService);
  private newest = 0;

  constructor(private readonly options: ReactionToggleOptions<T, A>) {}

  toggle(intent: ReactionIntent): void {
    const before = this.options.read();
    if (!before || !this.auth.isAuthenticated()) return;
    const change = optimisticReaction(before, intent);
    if (!change) return;
    const turn = ++this.newest;
    this.options.write(change.shown);
    const current = (): T | null => {
      const item = this.options.read();
      return turn === this.newest && item?.id === before.id ? item : null;
    };
    const restore = () => {
      const item = current();
      if (item) this.options.write(withReactionsOf(item, before));
    };
    this.options.send(before, change.sent).subscribe({
      next: (answer) => {
        const item = current();
        if (!answer.success) restore();
        else if (item) this.options.write(this.options.adopt(item, answer));
      },
      error: (error: unknown) => {
        console.error('[Reactions] the reaction was not saved:', error);
        restore();
      },
    });
  }
}
