import { HttpErrorResponse } from '@angular/common/http';
import { Injectable, computed, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { BillingPlan } from '../../api/records/billing-plan';
import { errorMessage } from '../../api/records/api-result';
import { communityUrl } from '../../community/explore/join-rules';
import { HomePosts } from '../../community/home/home-posts';
import { AuthService } from '../../foundation/session/auth-service';
import { StorageService } from '../../foundation/storage/storage-service';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { CommerceHome, standingOf } from '../commerce-home';
import { BillingInterval, chargedInterval } from '../plans/price-text';
import { LandingTab } from './landing-rules';
import { forgetReferral, storedReferral } from './stored-referral';

export const NOT_FOUND = 'Community not found';
export const LOAD_FAILED = 'Failed to load community';
const WELCOME_SEEN_KEY_PREFIX = 'welcome_seen_';

/** What the landing page was opened with; read once on entry. */
export interface LandingEntry {
  readonly preview: boolean;
  /** "membership" was asked for: the page stays even for a member. */
  readonly forced: boolean;
}

/** The payload as the landing page reads it. */
export interface LandingHome extends CommerceHome {
  readonly slug?: string | null;
  readonly ownerUsername?: string | null;
  readonly ownerProfileImageUrl?: string | null;
  readonly ownerProfileColor?: string | null;
  readonly affiliateCookieDurationDays?: number | null;
  readonly defaultTheme?: string | null;
}

/** A community's public page: its payload, tab, joining and the plans' checkout. */
@Injectable()
export class LandingState {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly storage = inject(StorageService);
  private readonly checkout = inject(CheckoutStarter);
  private readonly auth = inject(AuthService);

  readonly home = signal<LandingHome | null>(null);
  readonly loading = signal(false);
  readonly error = signal('');
  readonly tab = signal<LandingTab>('posts');
  readonly joining = signal(false);
  readonly posts = new HomePosts();
  readonly entry = signal<LandingEntry>({ preview: false, forced: false });

  /** A signed-in viewer outside preview acts as themself; anyone else as a visitor. */
  readonly actsSignedIn = computed(() => this.auth.isAuthenticated() && !this.entry().preview);
  readonly viewer = computed(() => {
    const home = this.home();
    return home ? standingOf(home) : null;
  });

  private slug = '';
  private visit = 0;

  open(slug: string, entry: LandingEntry): void {
    this.entry.set(entry);
    this.slug = slug;
    this.tab.set(entry.forced ? 'membership' : 'posts');
    this.load();
  }

  choose(tab: LandingTab): void {
    this.tab.set(tab);
  }

  /** Locked content leads to the plans; open content to its member page, for signed-in viewers only. */
  openItem(locked: boolean | undefined, path: string[]): void {
    const home = this.home();
    if (!home) return;
    if (locked) {
      this.tab.set('membership');
      globalThis.scrollTo?.({ top: 0, behavior: 'smooth' });
      return;
    }
    if (this.actsSignedIn()) void this.router.navigate([communityUrl(home.id), ...path]);
  }

  loadMorePosts(): void {
    const home = this.home();
    if (!home) return;
    const visit = this.visit;
    this.posts.loadMore(
      (page) => this.api.getCommunityPostsFeed(home.id, page),
      () => visit === this.visit,
    );
  }

  /** The free join; visitors register first, carrying the community and any referral. */
  join(): void {
    const home = this.home();
    if (!home || this.joining()) return;
    const code = this.referral();
    if (!this.actsSignedIn()) {
      void this.router.navigate(['/register'], {
        queryParams: { community: this.slug, ...(code ? { ref: code } : {}) },
      });
      return;
    }
    const visit = this.visit;
    this.joining.set(true);
    this.api.joinCommunity(home.id, code ?? undefined).subscribe({
      next: (answer) => {
        if (visit !== this.visit) return;
        this.joining.set(false);
        if (!answer.success) return;
        forgetReferral(this.storage, this.slug);
        this.load();
      },
      error: () => {
        if (visit === this.visit) this.joining.set(false);
      },
    });
  }

  subscribe(plan: BillingPlan, interval: BillingInterval): void {
    const home = this.home();
    if (!home) return;
    if (!this.actsSignedIn()) {
      void this.router.navigate(['/register'], { queryParams: { community: this.slug } });
      return;
    }
    const code = this.referral();
    this.checkout.start('plan', plan.id, () =>
      this.api.createCheckoutSession(home.id, {
        billingPlanId: plan.id,
        billingInterval: chargedInterval(plan, interval),
        ...(code ? { referralCode: code } : {}),
      }),
    );
  }

  private referral(): string | null {
    return storedReferral(this.storage, this.slug, this.home()?.affiliateCookieDurationDays);
  }

  private load(): void {
    const visit = ++this.visit;
    this.home.set(null);
    this.error.set('');
    this.posts.reset([], 0);
    if (!this.slug) {
      this.loading.set(false);
      this.error.set(NOT_FOUND);
      return;
    }
    this.loading.set(true);
    const request = this.entry().preview
      ? this.api.getCommunityHomeBySlugPublic(this.slug)
      : this.api.getCommunityHomeBySlug(this.slug);
    request.subscribe({
      next: (answer) => {
        if (visit !== this.visit) return;
        this.loading.set(false);
        const home = answer.community as LandingHome | undefined;
        if (!answer.success || !home) {
          this.error.set(answer.message || NOT_FOUND);
          return;
        }
        this.loaded(home);
      },
      error: (error: unknown) => {
        if (visit !== this.visit) return;
        this.loading.set(false);
        this.error.set(
          error instanceof HttpErrorResponse && error.status === 404 ? NOT_FOUND : errorMessage(error, LOAD_FAILED),
        );
      },
    });
  }

  private loaded(home: LandingHome): void {
    if (this.actsSignedIn() && !this.entry().forced && home.isMember) {
      void this.router.navigateByUrl(communityUrl(home.id), { replaceUrl: true });
      return;
    }
    this.home.set(home);
    this.posts.reset(home.posts ?? [], home.postCount ?? 0);
    const seenKey = WELCOME_SEEN_KEY_PREFIX + home.id;
    if (home.hasWelcomePages && home.welcomePage && this.storage.get(seenKey) !== 'true' && !this.entry().forced) {
      this.tab.set('getting-started');
      this.storage.set(seenKey, 'true');
    }
  }
}
