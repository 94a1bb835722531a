import { HttpErrorResponse } from '@angular/common/http';
import { Injectable, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { isGuid } from '../../api/api-path';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { CommunityHomeResult } from '../../api/records/community';
import { StorageService } from '../../foundation/storage/storage-service';
import { JoinOutcome, communityUrl, joinAnswer, joinFailure } from '../explore/join-rules';
import { ShellState } from '../shell/shell-state';
import { EventsLink, HomeLink, openingTab } from './home-link';
import { HomePosts } from './home-posts';
import { HomePayload } from './home-record';
import { DEFAULT_TAB, TabName } from './home-tabs';
import { Ticket, VisitTickets } from './visit-tickets';

export const TAB_KEY_PREFIX = 'community_tab_';
export const WELCOME_SEEN_KEY_PREFIX = 'welcome_seen_';
export const NOT_FOUND = 'Community not found';
export const LOAD_FAILED = 'Failed to load community';

/** The community home's payload, active tab and posts list; one per page. */
@Injectable()
export class CommunityHomeState {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly storage = inject(StorageService);
  private readonly shell = inject(ShellState);
  private readonly tickets = new VisitTickets();

  readonly home = signal<HomePayload | null>(null);
  readonly loading = signal(false);
  /** Why the community could not be shown; it replaces the page. */
  readonly error = signal<string | null>(null);
  /** Why joining failed; shown above the community, which stays. */
  readonly joinError = signal<string | null>(null);
  readonly joining = signal(false);
  readonly activeTab = signal<TabName>(DEFAULT_TAB);
  /** How a link asked the events tab to open; the events tab reads it. */
  readonly eventsLink = signal<EventsLink | null>(null);
  readonly posts = new HomePosts();

  /** The community the route names, by id or slug. */
  private routeId = '';
  /** This visit came from a link naming a tab, which suppresses the stored and welcome tabs. */
  private linked = false;
  /** A linked tab waiting for the payload, so that choosing it can see the community. */
  private pendingTab: TabName | null = null;

  /** Follows the route: a new community loads; a link to a tab of the shown one selects it. */
  follow(routeId: string, link: HomeLink): void {
    if (routeId !== this.routeId) {
      this.routeId = routeId;
      this.eventsLink.set(link.events);
      this.linked = !!link.tab;
      this.pendingTab = link.tab;
      this.activeTab.set(DEFAULT_TAB);
      this.load();
      return;
    }
    if (!link.tab) return;
    this.linked = true;
    this.eventsLink.set(link.events);
    if (this.home()) this.showTab(link.tab);
    else this.pendingTab = link.tab;
  }

  /** Chooses a tab as a click does; only a free course that is the only one opens at once. */
  selectTab(name: TabName): void {
    const home = this.home();
    const courses = home?.courses ?? [];
    if (home && name === 'courses' && courses.length === 1 && courses[0].isFree) {
      void this.router.navigate([communityUrl(home.id), 'course', courses[0].id]);
      return;
    }
    this.showTab(name);
  }

  // A link shows the tab itself: the course page links back to its tab, and opening that
  // course again from there would leave the reader no way back.
  private showTab(name: TabName): void {
    const home = this.home();
    this.activeTab.set(name);
    if (home) this.storage.set(TAB_KEY_PREFIX + home.id, name);
  }

  /** Locked content leads to the plans instead of opening. */
  showMembership(): void {
    this.selectTab('membership');
  }

  loadMorePosts(): void {
    const home = this.home();
    if (!home) return;
    const ticket = this.tickets.issue();
    this.posts.loadMore(
      (page) => this.api.getCommunityPostsFeed(home.id, page),
      () => this.holds(ticket),
    );
  }

  /** The free join; a member then sees the member view, and the rail learns of the community. */
  join(): void {
    const home = this.home();
    if (!home || this.joining()) return;
    const ticket = this.tickets.issue();
    this.joining.set(true);
    this.joinError.set(null);
    this.api.joinCommunity(home.id).subscribe({
      next: (answer) => this.joined(ticket, joinAnswer(answer)),
      error: (error: unknown) => this.joined(ticket, joinFailure(error)),
    });
  }

  private joined(ticket: Ticket, outcome: JoinOutcome): void {
    if (!this.holds(ticket)) return;
    this.joining.set(false);
    if (outcome.kind === 'refused') {
      this.joinError.set(outcome.message);
      return;
    }
    this.shell.fetchMyCommunities();
    this.load();
  }

  /** Loads the community again, as after a paid checkout or a change of plan. */
  reload(): void {
    this.load();
  }

  private load(): void {
    const routeId = this.routeId;
    const ticket = this.tickets.start(routeId);
    this.home.set(null);
    this.error.set(null);
    this.joinError.set(null);
    this.joining.set(false);
    this.posts.reset([], 0);
    this.loading.set(!!routeId);
    if (!routeId) return;
    const request = isGuid(routeId) ? this.api.getCommunityHome(routeId) : this.api.getCommunityHomeBySlug(routeId);
    request.subscribe({
      next: (answer) => {
        if (this.holds(ticket)) this.loaded(answer);
      },
      error: (error: unknown) => {
        if (!this.holds(ticket)) return;
        this.loading.set(false);
        this.error.set(loadFailure(error));
      },
    });
  }

  private loaded(answer: CommunityHomeResult): void {
    this.loading.set(false);
    const home = answer.community as HomePayload | undefined;
    if (!answer.success || !home) {
      this.error.set(answer.message || NOT_FOUND);
      return;
    }
    this.home.set(home);
    this.posts.reset(home.posts ?? [], home.postCount ?? 0);
    const opening = openingTab({
      home,
      linked: this.linked,
      storedTab: this.storage.get(TAB_KEY_PREFIX + home.id),
      welcomeSeen: this.storage.get(WELCOME_SEEN_KEY_PREFIX + home.id),
    });
    if (opening.tab) this.activeTab.set(opening.tab);
    if (opening.welcome) {
      this.storage.set(WELCOME_SEEN_KEY_PREFIX + home.id, 'true');
      // Only a record for other devices; the page does not wait for it or care how it ends.
      this.api.markWelcomePageSeen(home.id).subscribe({ error: () => undefined });
    }
    const pending = this.pendingTab;
    this.pendingTab = null;
    if (pending) this.showTab(pending);
  }

  private holds(ticket: Ticket): boolean {
    return this.tickets.holds(ticket, this.activeTab());
  }
}

function loadFailure(error: unknown): string {
  if (error instanceof HttpErrorResponse && error.status === 404) return NOT_FOUND;
  return errorMessage(error, LOAD_FAILED);
}
