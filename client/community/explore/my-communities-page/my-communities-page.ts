import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { NgTemplateOutlet } from '@angular/common';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../../api/api-service';
import { Community } from '../../../api/records/community';
import { communityInitials, fallbackGradient } from '../../presentation/community-look';
import { communityUrl } from '../join-rules';
import { memberLine, membershipSections, roleBadge } from '../membership-sections';

/** The communities the user belongs to, paid memberships first. */
@Component({
  selector: 'app-my-communities',
  imports: [NgTemplateOutlet, RouterLink],
  templateUrl: './my-communities-page.html',
  styleUrls: ['../explore-cards.css', './my-communities-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'my-communities' },
})
export class MyCommunitiesPage {
  protected readonly loading = signal(true);
  private readonly communities = signal<readonly Community[]>([]);
  protected readonly sections = computed(() => membershipSections(this.communities()));

  protected readonly initials = communityInitials;
  protected readonly memberLine = memberLine;
  protected readonly roleBadge = roleBadge;
  protected readonly urlOf = communityUrl;

  constructor() {
    inject(ApiService)
      .getMyCommunities()
      .pipe(takeUntilDestroyed())
      .subscribe({
        next: (answer) => {
          this.communities.set(answer.communities ?? []);
          this.loading.set(false);
        },
        // A failed request shows the empty state, whose button still leads somewhere useful.
        error: (error: unknown) => {
          console.error('[MyCommunities] communities were not loaded:', error);
          this.loading.set(false);
        },
      });
  }

  protected background(community: Community): string {
    return community.bannerColor || fallbackGradient(community.name);
  }
}
