import { signal } from '@angular/core';
import { Observable } from 'rxjs';

/** What a page of a load-more list says besides its items. */
export interface LoadMoreAnswer {
  readonly success: boolean;
  readonly hasMore?: boolean;
}

/**
 * A list whose first page comes with the page's own payload and whose further pages load one
 * at a time as the reader nears the end (see the infinite-scroll sentinel). A failed page
 * only ends the loading state, so the sentinel comes back and scrolling tries again.
 */
export class LoadMoreList<T, A extends LoadMoreAnswer> {
  readonly items = signal<readonly T[]>([]);
  readonly hasMore = signal(false);
  readonly loadingMore = signal(false);
  private page = 1;

  /**
   * @param itemsOf the items of an answer.
   * @param failure the console line a failed page is logged under.
   */
  constructor(
    private readonly itemsOf: (answer: A) => readonly T[] | null | undefined,
    private readonly failure: string,
  ) {}

  /** Starts over with the first page; more exist while fewer than the total are shown. */
  reset(first: readonly T[], total: number): void {
    this.items.set(first);
    this.page = 1;
    this.hasMore.set(first.length < total);
    this.loadingMore.set(false);
  }

  /**
   * Loads the next page. `fresh` says whether an answer still belongs to what the page shows;
   * a late one for another community or visit is dropped.
   */
  loadMore(request: (page: number) => Observable<A>, fresh: () => boolean): void {
    if (this.loadingMore() || !this.hasMore()) return;
    const next = this.page + 1;
    this.loadingMore.set(true);
    request(next).subscribe({
      next: (answer) => {
        if (!fresh()) return;
        this.loadingMore.set(false);
        if (!answer.success) return;
        this.items.update((items) => [...items, ...(this.itemsOf(answer) ?? [])]);
        this.page = next;
        this.hasMore.set(!!answer.hasMore);
      },
      error: (error: unknown) => {
        if (!fresh()) return;
        console.error(this.failure, error);
        this.loadingMore.set(false);
      },
    });
  }
}
