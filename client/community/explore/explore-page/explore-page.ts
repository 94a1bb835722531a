import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { NgTemplateOutlet } from '@angular/common';
import { Router, RouterLink } from '@angular/router';
import { ApiService } from '../../../api/api-service';
import { Community, CommunityCategory } from '../../../api/records/community';
import { communityInitials, memberFigure } from '../../presentation/community-look';
import { ShellState } from '../../shell/shell-state';
import { categoryStyle, communityCountText } from '../category-styles';
import { JoinChoice, JoinOutcome, communityUrl, joinAnswer, joinFailure, joinStep } from '../join-rules';

/** Every category and every public community, filterable by category, with joining from the list. */
@Component({
  selector: 'app-explore',
  imports: [NgTemplateOutlet, RouterLink],
  templateUrl: './explore-page.html',
  styleUrls: ['../explore-cards.css', './explore-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'explore' },
})
export class ExplorePage {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly shell = inject(ShellState);

  protected readonly loading = signal(true);
  protected readonly categories = signal<readonly CommunityCategory[]>([]);
  protected readonly communities = signal<readonly Community[]>([]);
  protected readonly selected = signal<CommunityCategory | null>(null);
  /** The community whose join is on its way. */
  protected readonly joining = signal<string | null>(null);
  /** The refusal of the last join, shown on that community's row. */
  protected readonly refusal = signal<{ readonly id: string; readonly message: string } | null>(null);

  protected readonly memberOf = computed(
    () => new Set(this.shell.communities().flatMap((entry) => (entry.isHome ? [] : [entry.id]))),
  );
  /** The filter is exact: a community's category must be spelled as the category is. */
  protected readonly filtered = computed(() => {
    const category = this.selected();
    return category ? this.communities().filter((c) => c.category === category.name) : this.communities();
  });

  protected readonly styleOf = categoryStyle;
  protected readonly countText = communityCountText;
  protected readonly initials = communityInitials;
  protected readonly figure = memberFigure;
  protected readonly urlOf = communityUrl;

  constructor() {
    this.api
      .browseCommunities()
      .pipe(takeUntilDestroyed())
      .subscribe({
        next: (answer) => {
          this.categories.set(answer.categories ?? []);
          this.communities.set(answer.communities ?? []);
          this.loading.set(false);
        },
        // A failed listing leaves the page with its header only; there is nothing to retry into.
        error: (error: unknown) => {
          console.error('[Explore] communities were not loaded:', error);
          this.loading.set(false);
        },
      });
  }

  protected select(category: CommunityCategory | null): void {
    this.selected.set(category);
  }

  protected tileBackground(community: Community): string {
    return community.bannerColor || categoryStyle(community.category).gradient;
  }

  protected join(community: Community, choice: JoinChoice): void {
    if (this.joining()) return;
    this.refusal.set(null);
    const step = joinStep(community.id, this.memberOf(), choice);
    if (step.kind !== 'join') {
      void this.router.navigateByUrl(step.url);
      return;
    }
    this.joining.set(community.id);
    this.api.joinCommunity(community.id).subscribe({
      next: (answer) => this.finishJoin(community, joinAnswer(answer)),
      error: (error: unknown) => this.finishJoin(community, joinFailure(error)),
    });
  }

  private finishJoin(community: Community, outcome: JoinOutcome): void {
    this.joining.set(null);
    if (outcome.kind === 'refused') {
      this.refusal.set({ id: community.id, message: outcome.message });
      return;
    }
    // The rail lists the user's communities; it learns of the new one from the service.
    this.shell.fetchMyCommunities();
    void this.router.navigateByUrl(communityUrl(community.id));
  }
}
