import { ChangeDetectionStrategy, Component, computed, effect, inject, signal, untracked } from '@angular/core';
import { ActivatedRoute, Router, RouterLink } from '@angular/router';
import { CommunityMark } from '../../community/posts/post-pictures';
import { TopNavbar } from '../../community/top-navbar/top-navbar';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { openOutside } from '../profile-links';
import { ScrollSentinel } from '../scroll-sentinel';
import { OwnProfileEditor } from './own-profile-editor';
import { ProfileHero } from './profile-hero';
import { ProfileMetadata } from './profile-metadata';
import { ProfileStatusCard } from './profile-status-card';
import { UserProfileState } from './user-profile-state';

/** Communities listed before "Show All". */
const COMMUNITIES_SHOWN = 10;

/**
 * A person's public profile under the public top bar: the head with its actions and the owner's
 * editors, the status posts and the communities. Outside addresses open only through the host
 * bridge, never in the client's own window.
 */
@Component({
  selector: 'app-user-profile',
  imports: [RouterLink, TopNavbar, CommunityMark, ProfileHero, ProfileStatusCard, ScrollSentinel],
  providers: [UserProfileState, OwnProfileEditor, ProfileMetadata],
  templateUrl: './user-profile-page.html',
  styleUrls: ['../people-controls.css', './user-profile-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'user-profile' },
})
export class UserProfilePage {
  protected readonly state = inject(UserProfileState);
  private readonly bridge = inject(DesktopBridgeService);

  protected readonly communitiesShown = COMMUNITIES_SHOWN;
  protected readonly showAllCommunities = signal(false);
  protected readonly website = this.state.website;
  protected readonly joined = this.state.joined;
  protected readonly communities = computed(() => this.state.profile()?.communities ?? []);
  protected readonly shownCommunities = computed(() =>
    this.showAllCommunities() ? this.communities() : this.communities().slice(0, COMMUNITIES_SHOWN),
  );
  protected readonly hasAbout = computed(() => {
    const profile = this.state.profile();
    return this.state.own() || !!(profile?.bio || profile?.location || this.website() || this.joined());
  });

  constructor() {
    // The address is read once per visit.
    const params = inject(ActivatedRoute).snapshot.paramMap;
    this.state.load({ username: params.get('username'), userId: params.get('userId') });
    const metadata = inject(ProfileMetadata);
    const router = inject(Router);
    effect(() => {
      const profile = this.state.profile();
      if (profile) untracked(() => metadata.show(profile, router.url));
    });
  }

  protected openOutside(event: Event, address: string): void {
    openOutside(this.bridge, event, address);
  }
}
