import { signal } from '@angular/core';
import { Observable } from 'rxjs';
import { Event as CommunityEvent, EventFeedResult } from '../../api/records/event';

/** Asks for one page of a community's events feed. */
export type FeedRequest = (page: number) => Observable<EventFeedResult>;

/**
 * The list view's events: the first page comes with the home payload, further pages as the
 * reader nears the end. A failed page only ends loading, so scrolling tries again.
 */
export class EventsFeed {
  readonly events = signal<readonly CommunityEvent[]>([]);
  readonly hasMore = signal(false);
  readonly loadingMore = signal(false);
  private page = 1;

  /** Starts over with the payload's events; more exist while fewer than the total are shown. */
  reset(first: readonly CommunityEvent[], total: number): void {
    this.events.set(first);
    this.page = 1;
    this.hasMore.set(first.length < total);
    this.loadingMore.set(false);
  }

  loadMore(request: FeedRequest, fresh: () => boolean): void {
    if (this.loadingMore() || !this.hasMore()) return;
    const next = this.page + 1;
    this.loadingMore.set(true);
    request(next).subscribe({
      next: (answer) => {
        if (!fresh()) return;
        this.loadingMore.set(false);
        if (!answer.success) return;
        this.events.update((events) => [...events, ...(answer.events ?? [])]);
        this.page = next;
        this.hasMore.set(!!answer.hasMore);
      },
      error: (error: unknown) => {
        if (!fresh()) return;
        console.error('[Events] feed page failed:', error);
        this.loadingMore.set(false);
      },
    });
  }
}
