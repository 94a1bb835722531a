import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { Community, CommunityCategory } from '../../api/records/community';
import { memberLine } from '../explore/membership-sections';
import { CommunityTile } from '../shell/community-rail/community-tile';

/** Communities listed at most in the sidebar. */
export const SIDEBAR_COMMUNITIES = 8;

/** The communities of a category, its name compared without regard to letter case; all without one. */
export function inCategory(communities: readonly Community[], category: string | null): Community[] {
  if (category === null) return [...communities];
  const wanted = category.toLowerCase();
  return communities.filter((community) => community.category?.toLowerCase() === wanted);
}

/** The Discover page's side column: the categories as filter chips and a short list of communities. */
@Component({
  selector: 'app-discover-sidebar',
  imports: [RouterLink, CommunityTile],
  templateUrl: './discover-sidebar.html',
  styleUrl: './discover-sidebar.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class DiscoverSidebar {
  protected readonly categories = signal<readonly CommunityCategory[]>([]);
  private readonly communities = signal<readonly Community[]>([]);
  /** The chosen category's name; null for "All". */
  protected readonly selected = signal<string | null>(null);
  protected readonly shown = computed(() =>
    inCategory(this.communities(), this.selected())
      .slice(0, SIDEBAR_COMMUNITIES)
      .map((community) => ({ community, members: memberLine(community.memberCount) })),
  );

  constructor() {
    const request = inject(ApiService)
      .browseCommunities()
      .subscribe({
        next: (answer) => {
          if (!answer.success) return;
          this.categories.set(answer.categories ?? []);
          this.communities.set(answer.communities ?? []);
        },
        // The side column simply stays empty; the feed is what the page is for.
        error: (error: unknown) => console.error('[Discover] communities not loaded:', error),
      });
    inject(DestroyRef).onDestroy(() => request.unsubscribe());
  }
}
