import { DestroyRef, computed, inject, signal } from '@angular/core';
import { Observable, Subscription } from 'rxjs';
import { ApiResult, errorMessage } from '../../api/records/api-result';

/** Comments shown when a card's panel first opens. */
export const FIRST_COMMENT_PAGE_SIZE = 2;
/** Comments added to what is shown by each "View more comments". */
export const MORE_COMMENTS_STEP = 5;

const LOAD_FAILED = 'Failed to load comments';
const SEND_FAILED = 'Failed to post comment';

/** A page of comments as either kind of post answers it. */
export interface CardCommentPage<C> extends ApiResult {
  readonly comments?: readonly C[];
  readonly hasMore?: boolean;
  readonly totalCount?: number;
}

/** A comment the service took, as either kind of post answers it. */
export interface CardCommentSent<C> extends ApiResult {
  readonly comment?: C | null;
}

/** Where a card's comments come from and how its panel tells about them. */
export interface CardCommentOptions<C> {
  readonly load: (page: number, pageSize: number) => Observable<CardCommentPage<C>>;
  readonly send: (content: string) => Observable<CardCommentSent<C>>;
  /**
   * Whether more exist: by the service's `hasMore` (community posts) or by comparing what is
   * loaded with the total it counts (status posts).
   */
  readonly more: 'hasMore' | 'total';
  /** Whether failures are written in the panel; otherwise they only make the controls usable again. */
  readonly showFailures: () => boolean;
  /** Called for each comment the service took, so the card can count it. */
  readonly added: () => void;
}

/**
 * The comment panel of one feed card: the comments loaded so far, paging, the comment being
 * typed and what went wrong. The first opening loads the two newest; "View more comments"
 * asks for page 1 again with room for five more, as the service pages from the newest and a
 * comment written meanwhile would shift every later page. Must be created in an injection
 * context; leaving the card drops its requests.
 */
export class CardComments<C> {
  readonly open = signal(false);
  readonly comments = signal<readonly C[]>([]);
  /** A load is running: the first one, or a "View more comments". */
  readonly loading = signal(false);
  readonly text = signal('');
  readonly sending = signal(false);
  readonly error = signal<string | null>(null);
  /** All comments, as the service counts them; read only where `more` is 'total'. */
  readonly total = signal(0);
  readonly hasMore = computed(() =>
    this.options.more === 'hasMore' ? this.serverMore() : this.comments().length < this.total(),
  );
  /** Nothing to show yet while the first page comes. */
  readonly waiting = computed(() => this.loading() && !this.comments().length);

  private readonly serverMore = signal(false);
  private loaded = false;
  private readonly requests = new Subscription();

  constructor(private readonly options: CardCommentOptions<C>) {
    inject(DestroyRef).onDestroy(() => this.requests.unsubscribe());
  }

  /** Opens or closes the panel; a panel opened before keeps what it loaded. */
  toggle(): void {
    this.open.update((open) => !open);
    if (this.open() && !this.loaded) this.load(FIRST_COMMENT_PAGE_SIZE);
  }

  viewMore(): void {
    this.load(this.comments().length + MORE_COMMENTS_STEP);
  }

  /** Sends the typed text; empty or blank text is not sent. */
  send(): void {
    const content = this.text().trim();
    if (!content || this.sending()) return;
    this.sending.set(true);
    this.error.set(null);
    this.requests.add(
      this.options.send(content).subscribe({
        next: (answer) => {
          this.sending.set(false);
          if (!answer.success || !answer.comment) return this.fail(answer.message || SEND_FAILED);
          const comment = answer.comment;
          this.comments.update((list) => [comment, ...list]);
          this.total.update((total) => total + 1);
          this.text.set('');
          this.options.added();
        },
        error: (error: unknown) => {
          this.sending.set(false);
          this.fail(errorMessage(error, SEND_FAILED), error);
        },
      }),
    );
  }

  private load(pageSize: number): void {
    if (this.loading()) return;
    this.loading.set(true);
    this.error.set(null);
    this.requests.add(
      this.options.load(1, pageSize).subscribe({
        next: (answer) => {
          this.loading.set(false);
          if (!answer.success) return this.fail(answer.message || LOAD_FAILED);
          this.loaded = true;
          this.comments.set(answer.comments ?? []);
          this.serverMore.set(answer.hasMore === true);
          this.total.set(answer.totalCount ?? this.comments().length);
        },
        error: (error: unknown) => {
          this.loading.set(false);
          this.fail(errorMessage(error, LOAD_FAILED), error);
        },
      }),
    );
  }

  private fail(message: string, cause?: unknown): void {
    if (cause) console.error('[Feed] comment request failed:', cause);
    if (this.options.showFailures()) this.error.set(message);
  }
}
