import { DestroyRef, Injectable, inject, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { FeedResult } from '../../api/records/community';
import { StatusPost } from '../../api/records/status-post';
import { FEED_PAGE_SIZE, FeedEntry, feedEntries, feedHasMore, statusEntry } from './feed-paging';

const LOAD_FAILED = 'Failed to load feed';

/** The cross-community feed of the Discover page, page by page; one per page. */
@Injectable()
export class DiscoverFeed {
  private readonly api = inject(ApiService);
  private request?: Subscription;

  readonly entries = signal<readonly FeedEntry[]>([]);
  /** The first page is loading; the page shows nothing else meanwhile. */
  readonly loading = signal(false);
  /** A later page is loading; the list stays, with a spinner below it. */
  readonly loadingMore = signal(false);
  readonly hasMore = signal(false);
  readonly error = signal<string | null>(null);
  private page = 0;

  constructor() {
    inject(DestroyRef).onDestroy(() => this.request?.unsubscribe());
  }

  /** Starts again from the first page, also after a failure. */
  reload(): void {
    this.load(1);
  }

  /** The next page, unless one is loading or there is none. */
  loadMore(): void {
    if (this.loading() || this.loadingMore() || !this.hasMore()) return;
    this.load(this.page + 1);
  }

  /** A status post the viewer just wrote goes on top. */
  prepend(statusPost: StatusPost): void {
    this.entries.update((entries) => [statusEntry(statusPost), ...entries]);
  }

  private load(page: number): void {
    this.request?.unsubscribe();
    const first = page === 1;
    (first ? this.loading : this.loadingMore).set(true);
    this.error.set(null);
    this.request = this.api.getFeed(page, FEED_PAGE_SIZE).subscribe({
      next: (answer) => {
        this.done();
        if (answer.success) this.take(answer, page);
        else this.fail(answer.message || LOAD_FAILED);
      },
      error: (error: unknown) => {
        this.done();
        this.fail(errorMessage(error, LOAD_FAILED));
      },
    });
  }

  private take(answer: FeedResult, page: number): void {
    const kept = page === 1 ? [] : this.entries();
    const added = feedEntries(answer, kept.length);
    const entries = [...kept, ...added];
    this.entries.set(entries);
    this.page = page;
    this.hasMore.set(feedHasMore(answer, added.length, entries.length));
  }

  /** A failed page of any number leaves only the error and "Retry", which starts from the first page. */
  private fail(message: string): void {
    this.error.set(message);
    this.hasMore.set(false);
  }

  private done(): void {
    this.loading.set(false);
    this.loadingMore.set(false);
  }
}
