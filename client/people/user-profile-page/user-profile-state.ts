import { DestroyRef, Injectable, computed, inject, signal } from '@angular/core';
import { Observable, Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { FollowService } from '../../api/follow-service';
import { ApiResult, errorMessage } from '../../api/records/api-result';
import { PublicProfile, PublicProfileResult } from '../../api/records/public-profile';
import { StatusPost } from '../../api/records/status-post';
import { PublicProfileService } from '../../api/public-profile-service';
import { StatusPostService } from '../../api/status-post-service';
import { AuthService } from '../../foundation/session/auth-service';
import { joinedText } from '../people-dates';
import { isWebAddress } from '../profile-fields';
import { shownWebsite } from '../profile-links';

/** Status posts asked for at a time. */
export const PROFILE_POSTS_PAGE_SIZE = 10;

/** Which person the page shows: by user name (preferred) or by id. */
export interface ProfileAddress {
  readonly username?: string | null;
  readonly userId?: string | null;
}

/**
 * One person's public profile as a visitor sees it: the profile, the follow and block state,
 * and the status posts page by page. Follow changes show at once and are undone when the
 * service does not confirm them.
 */
@Injectable()
export class UserProfileState {
  private readonly profiles = inject(PublicProfileService);
  private readonly follows = inject(FollowService);
  private readonly statusPosts = inject(StatusPostService);
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private loads = new Subscription();

  readonly profile = signal<PublicProfile | null>(null);
  readonly loading = signal(false);
  /** Why the profile could not be shown; also where the own-profile editors report failures. */
  readonly error = signal<string | null>(null);
  readonly following = signal(false);
  readonly followerCount = signal(0);
  readonly followBusy = signal(false);
  readonly isBlocked = signal(false);
  readonly isBlockedBy = signal(false);
  readonly blockBusy = signal(false);
  readonly posts = signal<readonly StatusPost[]>([]);
  readonly postTotal = signal(0);
  readonly loadingPosts = signal(false);
  private postPage = 1;

  readonly viewer = this.auth.user;
  readonly own = computed(() => {
    const viewer = this.viewer();
    return !!viewer && viewer.id === this.profile()?.userId;
  });
  /** The person's web site when it is one the page may offer for opening, and how it is shown. */
  readonly website = computed(() => {
    const address = this.profile()?.website?.trim();
    return address && isWebAddress(address) ? { address, shown: shownWebsite(address) } : null;
  });
  readonly joined = computed(() => joinedText(this.profile()?.joinedAt));
  readonly hasMorePosts = computed(() => this.posts().length < this.postTotal());
  /** Further pages are for signed-in viewers; a visitor sees the first page the profile carries. */
  readonly canLoadMorePosts = computed(() => this.hasMorePosts() && !!this.viewer());

  constructor() {
    inject(DestroyRef).onDestroy(() => this.loads.unsubscribe());
  }

  load(address: ProfileAddress): void {
    const request: Observable<PublicProfileResult> | null = address.username
      ? this.profiles.getProfile(address.username)
      : address.userId
        ? this.profiles.getProfileById(address.userId)
        : null;
    if (!request) {
      this.error.set('User not found');
      return;
    }
    this.loading.set(true);
    this.error.set(null);
    this.loads.add(
      request.subscribe({
        next: (answer) => {
          this.loading.set(false);
          if (answer.success && answer.profile) this.show(answer.profile);
          else this.error.set(answer.message || 'User not found');
        },
        error: (error: unknown) => {
          this.loading.set(false);
          this.error.set(errorMessage(error, 'Failed to load profile'));
        },
      }),
    );
  }

  /** Replaces the page's copy of the profile after an edit of one's own. */
  patch(changes: Partial<PublicProfile>): void {
    const profile = this.profile();
    if (profile) this.profile.set({ ...profile, ...changes });
  }

  toggleFollow(): void {
    const profile = this.profile();
    if (!profile || this.followBusy() || !this.viewer()) return;
    const was = this.following();
    const count = this.followerCount();
    this.following.set(!was);
    this.followerCount.set(Math.max(0, count + (was ? -1 : 1)));
    this.followBusy.set(true);
    const restore = () => {
      this.following.set(was);
      this.followerCount.set(count);
    };
    const request = was ? this.follows.unfollow(profile.userId) : this.follows.follow(profile.userId);
    request.subscribe({
      next: (answer) => {
        this.followBusy.set(false);
        if (!answer.success) restore();
      },
      error: () => {
        this.followBusy.set(false);
        restore();
      },
    });
  }

  /** Blocks after the page has asked, or unblocks at once; a failure only ends the wait. */
  setBlocked(blocked: boolean): void {
    const profile = this.profile();
    if (!profile || this.blockBusy()) return;
    this.blockBusy.set(true);
    const request: Observable<ApiResult> = blocked
      ? this.api.blockUser(profile.userId)
      : this.api.unblockUser(profile.userId);
    request.subscribe({
      next: (answer) => {
        this.blockBusy.set(false);
        if (answer.success) this.isBlocked.set(blocked);
      },
      error: () => this.blockBusy.set(false),
    });
  }

  loadMorePosts(): void {
    const profile = this.profile();
    if (!profile || this.loadingPosts() || !this.canLoadMorePosts()) return;
    const page = this.postPage + 1;
    this.loadingPosts.set(true);
    this.loads.add(
      this.statusPosts.getByUser(profile.userId, page, PROFILE_POSTS_PAGE_SIZE).subscribe({
        next: (answer) => {
          this.loadingPosts.set(false);
          if (!answer.success) return;
          const known = new Set(this.posts().map((post) => post.id));
          this.posts.update((list) => [...list, ...(answer.posts ?? []).filter((post) => !known.has(post.id))]);
          this.postTotal.set(answer.totalCount ?? this.posts().length);
          this.postPage = page;
        },
        error: () => this.loadingPosts.set(false),
      }),
    );
  }

  private show(profile: PublicProfile): void {
    this.profile.set(profile);
    this.following.set(profile.isFollowing ?? false);
    this.followerCount.set(profile.followerCount ?? 0);
    this.posts.set(profile.statusPosts?.posts ?? []);
    this.postTotal.set(profile.statusPosts?.totalCount ?? 0);
    this.postPage = 1;
    if (this.viewer() && !this.own()) {
      this.loads.add(
        this.api.getBlockStatus(profile.userId).subscribe({
          next: (answer) => {
            this.isBlocked.set(answer.isBlocked ?? false);
            this.isBlockedBy.set(answer.isBlockedBy ?? false);
          },
          error: (error: unknown) => console.warn('[Profile] the block state was not loaded:', error),
        }),
      );
    }
  }
}
