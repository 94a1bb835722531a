import { Injectable, inject, signal } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiResult } from '../../api/records/api-result';
import { PodcastCategoryViewResult, PodcastFeed, VideoCategoryViewResult } from '../../api/records/media';
import { HomePayload } from '../../community/home/home-record';
import { MediaApi } from '../media-api';
import { toLoad } from '../rules/tab-rules';

export type VideoCategoryView = NonNullable<VideoCategoryViewResult['category']>;
export type PodcastCategoryView = NonNullable<PodcastCategoryViewResult['category']>;

/** Container views fetched once each and kept for the visit; failures only end their loading mark. */
export class ViewShelf<T> {
  readonly held = signal<ReadonlyMap<string, T>>(new Map());
  readonly loading = signal<ReadonlySet<string>>(new Set());

  /** Fetches the views of the containers not held nor on their way, all at once. */
  fetch(
    containers: readonly { readonly id: string; readonly isLocked?: boolean }[],
    request: (id: string) => Observable<ApiResult & { readonly category?: T }>,
  ): void {
    for (const { id } of toLoad(containers, new Set(this.held().keys()), this.loading())) {
      this.loading.update((ids) => new Set(ids).add(id));
      request(id).subscribe({
        next: (answer) => {
          const view = answer.category;
          if (answer.success && view) this.held.update((views) => new Map(views).set(id, view));
          this.done(id);
        },
        error: () => this.done(id),
      });
    }
  }

  private done(id: string): void {
    this.loading.update((ids) => {
      const rest = new Set(ids);
      rest.delete(id);
      return rest;
    });
  }
}

/**
 * What the media tabs fetched during one visit of a community's home. The tabs come and go as the
 * user switches between them, but what they loaded stays until the page loads the community again.
 */
export class MediaVisit {
  readonly videos = new ViewShelf<VideoCategoryView>();
  readonly podcasts = new ViewShelf<PodcastCategoryView>();
  /** The podcast chosen from the catalog. */
  readonly chosenPodcast = signal<string | null>(null);
  /** The viewer's private feeds; null until they arrive. */
  readonly feeds = signal<readonly PodcastFeed[] | null>(null);
  readonly feedsLoading = signal(false);
  readonly regenerating = signal(false);

  constructor(
    private readonly api: MediaApi,
    readonly communityId: string,
  ) {}

  loadVideoCategories(categories: readonly { readonly id: string; readonly isLocked?: boolean }[]): void {
    this.videos.fetch(categories, (id) => this.api.getCategoryView(this.communityId, id));
  }

  loadPodcast(category: { readonly id: string; readonly isLocked?: boolean }): void {
    this.podcasts.fetch([category], (id) => this.api.getPodcastCategoryView(this.communityId, id));
  }

  /** Asks for the feeds once a visit: not again while they are held or on their way. */
  loadFeeds(): void {
    if (this.feeds() !== null || this.feedsLoading()) return;
    this.feedsLoading.set(true);
    this.api.getPodcastFeedToken(this.communityId).subscribe({
      next: (answer) => {
        this.feedsLoading.set(false);
        if (answer.success) this.feeds.set(answer.feeds ?? []);
      },
      error: () => this.feedsLoading.set(false),
    });
  }

  /** Replaces the feed addresses; the old ones stop working for every app that holds them. */
  regenerateFeeds(): void {
    if (this.regenerating()) return;
    this.regenerating.set(true);
    this.api.regeneratePodcastFeedToken(this.communityId).subscribe({
      next: (answer) => {
        this.regenerating.set(false);
        if (answer.success) this.feeds.set(answer.feeds ?? []);
      },
      error: () => this.regenerating.set(false),
    });
  }
}

/**
 * The media visit of each home payload the page holds. The page loads a new payload for every
 * visit, join and return from checkout, so a visit is tied to that object: answers for an earlier
 * payload land in a visit nobody shows, and a dropped payload takes its visit with it.
 */
@Injectable({ providedIn: 'root' })
export class HomeMediaVisits {
  private readonly api = inject(MediaApi);
  private readonly visits = new WeakMap<HomePayload, MediaVisit>();

  of(home: HomePayload): MediaVisit {
    let visit = this.visits.get(home);
    if (!visit) {
      visit = new MediaVisit(this.api, home.id);
      this.visits.set(home, visit);
    }
    return visit;
  }
}
