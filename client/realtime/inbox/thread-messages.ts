import { signal } from '@angular/core';
import { Observable, Subject, Subscription } from 'rxjs';
import { errorMessage } from '../../api/records/api-result';
import { MessagePageResult, StoredMessageResult } from '../../api/records/chat';
import { InboxMessage } from '../../api/records/inbox';
import { withMessage, withOlder } from './inbox-rules';

/** Messages of a thread's pages. */
export const INBOX_PAGE_SIZE = 50;

/** Asks for a page of a thread, older than `before` when given. */
export type PageFetch = (before: string | undefined) => Observable<MessagePageResult<InboxMessage>>;

/**
 * The messages of one inbox thread as a page shows them: the newest page first, older pages put
 * in front on request, live and sent messages added once. It says when the list should show its
 * end; the view does the scrolling. A failed load only stops its indicator and keeps the list.
 */
export class ThreadMessages {
  readonly messages = signal<readonly InboxMessage[]>([]);
  readonly hasMore = signal(false);
  /** The first page is on its way. */
  readonly loading = signal(false);
  readonly loadingOlder = signal(false);

  private readonly toEnd = new Subject<void>();
  /** The list should show its newest message. */
  readonly toEnd$ = this.toEnd.asObservable();

  private fetch: PageFetch | null = null;
  private cursor: string | undefined;
  private request: Subscription | null = null;

  /** Replaces the list with the newest page of a thread, and pages back through it later. */
  open(fetch: PageFetch): void {
    this.close();
    this.fetch = fetch;
    this.loading.set(true);
    this.request = fetch(undefined).subscribe({
      next: (answer) => {
        this.loading.set(false);
        if (!answer.success) return;
        this.messages.set(answer.messages ?? []);
        this.keepCursor(answer);
        this.toEnd.next();
      },
      error: () => this.loading.set(false),
    });
  }

  /** Puts the next older page in front of the list. */
  loadOlder(): void {
    const fetch = this.fetch;
    if (!fetch || !this.hasMore() || this.loadingOlder()) return;
    this.loadingOlder.set(true);
    this.request = fetch(this.cursor).subscribe({
      next: (answer) => {
        this.loadingOlder.set(false);
        if (!answer.success) return;
        this.messages.update((list) => withOlder(list, answer.messages ?? []));
        this.keepCursor(answer);
      },
      error: () => this.loadingOlder.set(false),
    });
  }

  /** Adds a message at the end unless it is shown already; true when it was added. */
  add(message: InboxMessage): boolean {
    const before = this.messages();
    const after = withMessage(before, message);
    if (after === before) return false;
    this.messages.set(after);
    this.toEnd.next();
    return true;
  }

  /** Forgets the thread: no list, no requests under way. */
  close(): void {
    this.request?.unsubscribe();
    this.request = null;
    this.fetch = null;
    this.cursor = undefined;
    this.messages.set([]);
    this.hasMore.set(false);
    this.loading.set(false);
    this.loadingOlder.set(false);
  }

  private keepCursor(answer: MessagePageResult<InboxMessage>): void {
    this.hasMore.set(answer.hasMore === true);
    this.cursor = answer.oldestTimestamp ?? undefined;
  }
}

/** Said under the writing box when a send failed and the service gave no reason. */
export const SEND_FAILED = 'Your message was not sent. Please try again.';

/**
 * What the user is writing and whether it is being sent. A send that fails keeps the text and
 * says why; one that succeeds empties it and hands the stored message on. `reset` starts afresh
 * for another thread: the answer of a send made before it is then dropped, so it cannot land
 * elsewhere.
 */
export class InboxDraft {
  readonly text = signal('');
  readonly sending = signal(false);
  /** Why the last send failed, until the next one. */
  readonly error = signal('');
  private round = 0;

  /** There is something to send and nothing is being sent. */
  canSend(): boolean {
    return !this.sending() && this.text().trim() !== '';
  }

  /** Sends the trimmed text through `post`; `sent` receives the stored message. */
  send(
    post: (content: string) => Observable<StoredMessageResult<InboxMessage>>,
    sent: (message: InboxMessage) => void,
  ): void {
    if (!this.canSend()) return;
    const round = this.round;
    this.sending.set(true);
    this.error.set('');
    post(this.text().trim()).subscribe({
      next: (answer) => {
        if (round !== this.round) return;
        this.sending.set(false);
        if (!answer.success || !answer.data) {
          this.error.set(answer.message || SEND_FAILED);
          return;
        }
        this.text.set('');
        sent(answer.data);
      },
      error: (failure: unknown) => {
        if (round !== this.round) return;
        this.sending.set(false);
        this.error.set(errorMessage(failure, SEND_FAILED));
      },
    });
  }

  /** An empty draft, with nothing being sent. */
  reset(): void {
    this.round++;
    this.text.set('');
    this.sending.set(false);
    this.error.set('');
  }
}
