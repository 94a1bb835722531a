import { DOCUMENT } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, effect, inject, input, untracked } from '@angular/core';
import { toSignal } from '@angular/core/rxjs-interop';
import { Meta, Title } from '@angular/platform-browser';
import { ActivatedRoute, Router, RouterLink } from '@angular/router';
import { BillingPlan } from '../../api/records/billing-plan';
import { createdLabel, memberStatistic } from '../../community/home/home-facts';
import { communityInitials } from '../../community/presentation/community-look';
import { shortDate } from '../../community/posts/post-dates';
import { Avatar } from '../../foundation/controls/avatar/avatar';
import { Badge } from '../../foundation/controls/badge/badge';
import { Button } from '../../foundation/controls/button/button';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { MainLandmark } from '../../foundation/controls/main-landmark';
import { TabRow } from '../../foundation/controls/tab-row/tab-row';
import { CustomDomainService } from '../../foundation/custom-domain/custom-domain-service';
import { InfiniteScrollDirective } from '../../foundation/infinite-scroll/infinite-scroll';
import { RichText } from '../../foundation/rich-text/rich-text';
import { settings } from '../../foundation/settings/settings';
import { ThemeService } from '../../foundation/theme/theme-service';
import { imageSrc, playbackUrl } from '../../realtime/chat-room/message-rules/safe-addresses';
import { bannerBackground } from '../banner-background';
import { CheckoutBanners } from '../checkout/checkout-banners';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { RETURN_PARAMETERS } from '../checkout/checkout-return';
import { PlanCard } from '../plans/plan-card';
import { BillingInterval } from '../plans/price-text';
import { LandingItem } from './landing-items';
import { LandingList } from './landing-list';
import { LandingTab, landingAction, landingDescription, landingTabs, landingTrialLine } from './landing-rules';
import { LandingSideBoxes } from './landing-side-boxes';
import { LandingHome, LandingState } from './landing-state';

/** The parameters the page reads once and then removes from the address. */
const ENTRY_PARAMETERS = ['tab', 'ref'] as const;
const DEFAULT_BANNER = 'linear-gradient(135deg, #667eea, #764ba2)';

/** A community's public page, for visitors, non-members and an owner previewing it. */
@Component({
  selector: 'app-community-profile',
  imports: [
    Avatar,
    Badge,
    Button,
    CheckoutBanners,
    ErrorMessage,
    InfiniteScrollDirective,
    LandingList,
    LandingSideBoxes,
    MainLandmark,
    PlanCard,
    RichText,
    RouterLink,
    TabRow,
  ],
  providers: [LandingState, CheckoutStarter],
  templateUrl: './community-profile-page.html',
  styleUrl: './community-profile-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'community-profile' },
})
export class CommunityProfilePage {
  protected readonly state = inject(LandingState);
  protected readonly checkout = inject(CheckoutStarter);
  protected readonly customDomain = inject(CustomDomainService);
  private readonly router = inject(Router);
  private readonly route = inject(ActivatedRoute);
  private readonly query = toSignal(this.route.queryParamMap, { requireSync: true });
  private readonly theme = inject(ThemeService);
  private readonly title = inject(Title);
  private readonly meta = inject(Meta);
  private readonly document = inject(DOCUMENT);

  /** The community's slug, from the route. */
  readonly slug = input('');

  protected readonly understood = RETURN_PARAMETERS.filter((name) => name !== 'content_checkout');
  protected readonly tabs = computed(() => {
    const home = this.state.home();
    return home ? landingTabs(home) : [];
  });
  protected readonly banner = computed(() => bannerBackground(this.state.home()?.bannerColor, DEFAULT_BANNER));
  protected readonly icon = computed(() => imageSrc(this.state.home()?.iconUrl));
  protected readonly initials = computed(() => communityInitials(this.state.home()?.name));
  protected readonly founded = computed(() => createdLabel(this.state.home()?.createdAt));
  protected readonly members = computed(() => {
    const figure = memberStatistic(this.state.home()?.memberCount);
    return figure.risingStar ? `⭐ ${figure.value}` : figure.value;
  });
  protected readonly year = new Date().getFullYear();

  protected readonly shortDate = shortDate;
  protected readonly playbackUrl = playbackUrl;
  protected readonly imageSrc = imageSrc;
  protected readonly trialOf = landingTrialLine;

  constructor() {
    let entered = false;
    effect(() => {
      const slug = this.slug();
      untracked(() => {
        const query = this.query();
        if (!entered) {
          entered = true;
          this.state.open(slug, {
            preview: query.get('preview') === 'true',
            forced: query.get('tab') === 'membership',
          });
          if (ENTRY_PARAMETERS.some((name) => query.get(name) !== null)) this.dropEntryParameters();
        } else {
          this.state.open(slug, this.state.entry());
        }
      });
    });
    effect(() => {
      const home = this.state.home();
      if (home) untracked(() => this.describe(home));
    });
  }

  protected chooseTab(id: string): void {
    this.state.choose(id as LandingTab);
  }

  protected actionOf(plan: BillingPlan, compact = false) {
    return landingAction(plan, this.state.viewer()!, compact);
  }

  protected act(plan: BillingPlan, interval: BillingInterval): void {
    if (plan.isFree) this.state.join();
    else this.state.subscribe(plan, interval);
  }

  /** The list tabs draw the payload's items of their kind. */
  protected readonly list = computed(() => {
    const home = this.state.home();
    const tab = this.state.tab();
    if (!home) return null;
    const lists = { courses: home.courses, files: home.fileFolders, chat: home.chatRooms, events: home.events };
    return tab in lists
      ? { kind: tab as keyof typeof lists, items: (lists[tab as keyof typeof lists] ?? []) as readonly LandingItem[] }
      : null;
  });

  private dropEntryParameters(): void {
    const url = this.router.parseUrl(this.router.url);
    for (const name of ENTRY_PARAMETERS) delete url.queryParams[name];
    void this.router.navigateByUrl(url, { replaceUrl: true });
  }

  /** Title, description, canonical address and link preview of the community. */
  private describe(home: LandingHome): void {
    const description = landingDescription(home);
    const address = `${settings.publicSiteOrigin}/c/${encodeURIComponent(home.slug || this.slug())}`;
    this.title.setTitle(home.name);
    this.meta.updateTag({ name: 'description', content: description });
    this.meta.updateTag({ property: 'og:title', content: home.name });
    this.meta.updateTag({ property: 'og:description', content: description });
    this.meta.updateTag({ property: 'og:type', content: 'profile' });
    this.meta.updateTag({ property: 'og:url', content: address });
    const image = home.iconUrl || home.bannerUrl;
    if (typeof image === 'string' && image) this.meta.updateTag({ property: 'og:image', content: image });
    const head = this.document.head;
    let canonical = head.querySelector<HTMLLinkElement>('link[rel="canonical"]');
    if (!canonical) {
      canonical = this.document.createElement('link');
      canonical.rel = 'canonical';
      head.appendChild(canonical);
    }
    canonical.href = address;
    let data = head.querySelector<HTMLScriptElement>('script[data-community-profile]');
    if (!data) {
      data = this.document.createElement('script');
      data.type = 'application/ld+json';
      data.setAttribute('data-community-profile', '');
      head.appendChild(data);
    }
    // textContent of a JSON script is never run as markup; "<" is escaped so "</script>" in a name cannot end it.
    data.textContent = JSON.stringify({
      '@context': 'https://schema.org',
      '@type': 'Organization',
      name: home.name,
      url: address,
      description,
      memberCount: home.memberCount ?? 0,
    }).replace(/</g, '\\u003c');
    if (this.customDomain.isCustomDomain() && !this.state.actsSignedIn() && home.defaultTheme) {
      this.theme.setCommunityDefault(home.defaultTheme === 'light' ? 'light' : 'dark');
    }
  }
}
