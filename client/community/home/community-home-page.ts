import { ChangeDetectionStrategy, Component, computed, effect, inject, input, untracked } from '@angular/core';
import { toSignal } from '@angular/core/rxjs-interop';
import { ActivatedRoute, Router } from '@angular/router';
import { CheckoutBanners } from '../../commerce/checkout/checkout-banners';
import { CheckoutStarter } from '../../commerce/checkout/checkout-starter';
import { MembershipTab } from '../../commerce/plans/membership-tab';
import { ShopTab } from '../../commerce/shop/shop-tab';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { EventsTab } from '../../learning/events/events-tab';
import { HomeCoursesTab } from '../../learning/courses/courses-tab/home-courses-tab';
import { AlbumsTab } from '../../media/home-tabs/albums-tab';
import { FilesTab } from '../../media/home-tabs/files-tab';
import { PodcastsTab } from '../../media/home-tabs/podcasts-tab';
import { VideosTab } from '../../media/home-tabs/videos-tab';
import { ChatTab } from './chat-tab';
import { CommunityHomeState } from './community-home-state';
import { GettingStartedTab } from './getting-started-tab';
import { HomeHero } from './home-hero';
import { LINK_PARAMETERS, readHomeLink } from './home-link';
import { HomePostsTab } from './home-posts-tab';
import { HomeSidebar } from './home-sidebar';
import { HomeTabRow, TAB_PANEL_ID, tabId } from './home-tab-row';
import { rowTabs, tabLabel } from './home-tabs';

/** A community's home: its hero, tabs and sidebar, for members and visitors alike. */
@Component({
  selector: 'app-community-home',
  imports: [
    ErrorMessage,
    ChatTab,
    EventsTab,
    HomeCoursesTab,
    MembershipTab,
    ShopTab,
    CheckoutBanners,
    FilesTab,
    AlbumsTab,
    VideosTab,
    PodcastsTab,
    GettingStartedTab,
    HomeHero,
    HomePostsTab,
    HomeSidebar,
    HomeTabRow,
  ],
  providers: [CommunityHomeState, CheckoutStarter],
  templateUrl: './community-home-page.html',
  styleUrl: './community-home-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'community-home' },
})
export class CommunityHomePage {
  protected readonly state = inject(CommunityHomeState);
  private readonly router = inject(Router);
  private readonly query = toSignal(inject(ActivatedRoute).queryParamMap, { requireSync: true });

  /** The community's id or slug, from the route. */
  readonly id = input('');

  protected readonly tabs = computed(() => {
    const home = this.state.home();
    return home ? rowTabs(home) : [];
  });
  /** A tab kept or linked for a community that does not show it has no tab to label its panel. */
  protected readonly panelLabelledBy = computed(() => {
    const active = this.state.activeTab();
    return this.tabs().some((tab) => tab.name === active) ? tabId(active) : null;
  });
  protected readonly panelLabel = computed(() => tabLabel(this.state.activeTab()));
  protected readonly panelId = TAB_PANEL_ID;

  constructor() {
    effect(() => {
      const id = this.id();
      const link = readHomeLink(this.query());
      // The route always names a community; until the input arrives there is nothing to follow,
      // and a link read now would be spent on no community.
      if (!id) return;
      untracked(() => {
        this.state.follow(id, link);
        if (link.present) this.dropLinkParameters();
      });
    });
  }

  /** Once read, the tab parameters leave the address, so a reload or a back step does not repeat them. */
  private dropLinkParameters(): void {
    const url = this.router.parseUrl(this.router.url);
    for (const name of LINK_PARAMETERS) delete url.queryParams[name];
    void this.router.navigateByUrl(url, { replaceUrl: true });
  }
}
