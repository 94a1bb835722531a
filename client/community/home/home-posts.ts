import { signal } from '@angular/core';
import { Observable } from 'rxjs';
import { PostListResult } from '../../api/records/community';
import { PostSummary } from '../../api/records/post';

/** Asks for one page of a community's posts; the page knows the community. */
export type PostsPageRequest = (page: number) => Observable<PostListResult>;

/**
 * The posts tab's list: the first page comes with the home payload, further pages one at a
 * time as the reader nears the end. A failed page only ends the loading state, so the sentinel
 * comes back and the reader can try again by scrolling.
 */
export class HomePosts {
  readonly posts = signal<readonly PostSummary[]>([]);
  readonly hasMore = signal(false);
  readonly loadingMore = signal(false);
  private page = 1;

  /** Starts over with the payload's first page; more exist while fewer than the total are shown. */
  reset(first: readonly PostSummary[], total: number): void {
    this.posts.set(first);
    this.page = 1;
    this.hasMore.set(first.length < total);
    this.loadingMore.set(false);
  }

  /**
   * Loads the next page. `fresh` says whether an answer still belongs to what the page shows;
   * a late one for another community or visit is dropped.
   */
  loadMore(request: PostsPageRequest, fresh: () => boolean): void {
    if (this.loadingMore() || !this.hasMore()) return;
    const next = this.page + 1;
    this.loadingMore.set(true);
    request(next).subscribe({
      next: (answer) => {
        if (!fresh()) return;
        this.loadingMore.set(false);
        if (!answer.success) return;
        this.posts.update((posts) => [...posts, ...(answer.posts ?? [])]);
        this.page = next;
        this.hasMore.set(!!answer.hasMore);
      },
      error: (error: unknown) => {
        if (!fresh()) return;
        console.error('[CommunityHome] posts page failed:', error);
        this.loadingMore.set(false);
      },
    });
  }
}
