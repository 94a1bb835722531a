import { Injectable, computed, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { ChatRoom } from '../../api/records/chat';
import { Community, CommunityHome } from '../../api/records/community';
import { DmConversation } from '../../api/records/direct-message';
import { ChatService } from '../../realtime/chat-service/chat-service';
import { NotificationService } from '../../realtime/notifications/notification-service';
import { AdminAreaState } from './admin-area-state';
import { mayAttachInDirectMessages, mayUseDirectMessages } from './dm-rules';
import { DmState } from './dm-state';
import { HubSession } from './hub-session';
import { RoomListState } from './room-list-state';
import { CommunityEntry, HOME_ENTRY, roleOf, toEntry } from './shell-entries';
import {
  ADMIN_DASHBOARD_PATH,
  CREATE_COMMUNITY_PATH,
  adminPageTitle,
  communityIdOf,
  keepsRoomOpen,
  modesFromUrl,
  pathOf,
} from './shell-routes';

export { ADMIN_SECTION_STATES_KEY, SELECTED_ADMIN_COMMUNITY_KEY } from './admin-area-state';

/** What the content area shows: a routed page, the open conversation, or the room view. */
export type ContentView = 'page' | 'dm' | 'room';

/**
 * The state of the signed-in shell: the user's communities, the selected and the administered
 * community, the modes that decide what the sidebar and content area show, and the badges.
 * Pages under the shell read it for the administered community and the community list.
 */
@Injectable()
export class ShellState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly router = inject(Router);
  private readonly hub = inject(HubSession);
  private readonly notifications = inject(NotificationService);

  readonly rooms = inject(RoomListState);
  readonly dm = inject(DmState);
  readonly admin = inject(AdminAreaState);

  readonly communities = signal<readonly CommunityEntry[]>([HOME_ENTRY]);
  readonly ownedCommunities = signal<readonly Community[]>([]);
  readonly adminCommunities = computed(() => this.ownedCommunities().filter((c) => roleOf(c) >= 2));
  readonly selectedCommunity = signal<CommunityEntry>(HOME_ENTRY);
  readonly selectedAdminCommunity = this.admin.selected;
  readonly recentCommunityIds = signal<readonly string[]>([]);
  readonly communityHomeData = signal<CommunityHome | null>(null);

  readonly adminMode = signal(false);
  readonly communityHomeMode = signal(false);
  readonly editorMode = signal(false);
  readonly profileMode = signal(false);
  readonly notificationsMode = signal(false);
  readonly creatingCommunity = signal(false);
  readonly dmMode = this.dm.dmMode.asReadonly();
  readonly discoverMode = computed(
    () =>
      !this.adminMode() &&
      !this.communityHomeMode() &&
      !this.dmMode() &&
      !this.profileMode() &&
      !this.notificationsMode() &&
      this.selectedCommunity().isHome,
  );
  readonly adminPageTitle = signal('Dashboard');
  readonly inboxAdminUnreadCount = this.admin.inboxUnreadCount;
  readonly inboxMemberHasUnread = signal(false);
  readonly adminSwitcherOpen = signal(false);
  readonly mobileSidebarOpen = signal(false);
  readonly sectionStates = this.admin.sectionStates;

  /** Direct messages are for users with at least a paid role somewhere. */
  readonly dmEligible = computed(() => mayUseDirectMessages(this.ownedCommunities()));
  /** Attachments in direct messages are for administrators of a community. */
  readonly dmCanAttach = computed(() => mayAttachInDirectMessages(this.ownedCommunities()));
  /** The selected community's summary, for its role and inbox settings. */
  readonly selectedSummary = computed(
    () => this.ownedCommunities().find((c) => c.id === this.selectedCommunity().id) ?? null,
  );
  readonly contentView = computed<ContentView>(() => {
    if (
      this.adminMode() ||
      this.communityHomeMode() ||
      this.profileMode() ||
      this.notificationsMode() ||
      this.discoverMode()
    ) {
      return this.dmMode() ? 'dm' : 'page';
    }
    return this.dmMode() ? 'dm' : 'room';
  });

  /** The community the home payload was asked for; answers for any other are dropped. */
  private homeFor: string | null = null;
  private previousUrl = '';
  /** Set while the navigation that entering direct messages starts is under way. */
  private dmNavigation = false;
  /** A room was opened while a navigation (to the community's home) was still under way. */
  private roomOpenedMidNavigation = false;
  /** The user's communities have been fetched at least once. */
  private communitiesLoaded = false;

  /** Applies a completed navigation to the modes. */
  onNavigationEnd(url: string): void {
    const previous = this.previousUrl;
    this.previousUrl = url;
    const modes = modesFromUrl(url);
    this.adminMode.set(modes.adminMode);
    // The community's home loads slower than a reader picks a room from the sidebar: a room
    // opened meanwhile stays open when that navigation ends.
    const roomOpened = this.roomOpenedMidNavigation && modes.communityHomeMode && !!this.rooms.selectedRoom();
    this.roomOpenedMidNavigation = false;
    this.communityHomeMode.set(modes.communityHomeMode && !roomOpened);
    this.creatingCommunity.set(modes.creatingCommunity);
    if (pathOf(previous) === CREATE_COMMUNITY_PATH && modes.adminMode && !modes.creatingCommunity) {
      this.fetchMyCommunities(true);
    }
    this.adminSwitcherOpen.set(false);
    // The navigation that entering direct messages starts must not end the mode it opens.
    if (this.dmNavigation && pathOf(url) === '/app') this.dmNavigation = false;
    else if (this.dmMode()) this.dm.leave();
    if (this.rooms.selectedRoom() && !keepsRoomOpen(url)) this.rooms.unselectRoom();
    this.profileMode.set(modes.profileMode);
    this.notificationsMode.set(modes.notificationsMode);
    if (modes.homeSelected) this.selectedCommunity.set(HOME_ENTRY);
    this.editorMode.set(modes.editorMode);
    if (modes.adminMode) this.adminPageTitle.set(adminPageTitle(url));
    const communityId = communityIdOf(url);
    if (communityId) this.showCommunityOf(communityId);
  }

  /** Fetches the user's communities; `selectNewestAdmin` makes a just-created community the administered one. */
  fetchMyCommunities(selectNewestAdmin = false): void {
    this.api.getMyCommunities().subscribe({
      next: (answer) => {
        if (!answer.success) return;
        const list = answer.communities ?? [];
        this.communitiesLoaded = true;
        this.ownedCommunities.set(list);
        this.admin.choose(this.adminCommunities(), selectNewestAdmin);
        this.communities.set([HOME_ENTRY, ...list.map(toEntry)]);
        const communityId = communityIdOf(this.router.url);
        if (communityId && list.some((c) => c.id === communityId)) this.showCommunityOf(communityId);
      },
      error: () => undefined,
    });
  }

  /** Selects a community from the rail or a list; the home entry returns to the discovery pages. */
  selectCommunity(entry: CommunityEntry): void {
    this.dm.leave();
    const previous = this.selectedCommunity();
    if (!previous.isHome && previous.id !== entry.id) void this.chat.leaveCommunity(previous.id);
    this.rooms.reset();
    this.selectedCommunity.set(entry);
    this.mobileSidebarOpen.set(false);
    if (entry.isHome) {
      this.communityHomeData.set(null);
      this.homeFor = null;
      this.communityHomeMode.set(false);
      void this.router.navigateByUrl('/app');
      return;
    }
    this.recentCommunityIds.update((ids) => [entry.id, ...ids.filter((id) => id !== entry.id)]);
    this.communityHomeMode.set(true);
    this.rooms.loadChatRooms(entry.id);
    this.loadCommunityHome(entry.id);
    void this.router.navigateByUrl(`/app/community/${encodeURIComponent(entry.id)}`);
  }

  /** Shows the selected community's home page instead of the room view. */
  openCommunityHome(): void {
    const entry = this.selectedCommunity();
    if (entry.isHome) return;
    this.communityHomeMode.set(true);
    this.mobileSidebarOpen.set(false);
    void this.router.navigateByUrl(`/app/community/${encodeURIComponent(entry.id)}`);
  }

  /** Opens a room from the sidebar: the room view replaces the community page. */
  selectRoom(room: ChatRoom): void {
    this.dm.leave();
    this.roomOpenedMidNavigation = this.router.currentNavigation() !== null;
    this.communityHomeMode.set(false);
    this.mobileSidebarOpen.set(false);
    this.rooms.selectChannel(room);
  }

  /** Opens "Explore Communities". */
  openExplore(): void {
    this.selectCommunity(HOME_ENTRY);
    void this.router.navigateByUrl('/app/explore');
  }

  /** Switches to direct messages (the rail's entry). */
  enterDmMode(): void {
    if (this.dmMode()) return;
    this.rooms.reset();
    const selected = this.selectedCommunity();
    if (!selected.isHome) void this.chat.leaveCommunity(selected.id);
    for (const mode of [this.adminMode, this.profileMode, this.editorMode, this.creatingCommunity]) mode.set(false);
    this.communityHomeMode.set(false);
    this.dm.enter();
    this.mobileSidebarOpen.set(false);
    this.dmNavigation = true;
    void this.router.navigateByUrl('/app').finally(() => (this.dmNavigation = false));
    void this.dm.loadDmConversations(true, true);
  }

  /** Opens a conversation of the list. */
  selectConversation(conversation: DmConversation): void {
    this.rooms.unselectRoom();
    this.communityHomeMode.set(false);
    this.mobileSidebarOpen.set(false);
    this.dm.selectDmConversation(conversation);
    for (const entry of this.notifications.notifications()) {
      if (entry.type === 'dm' && entry.isUnread && entry.data?.['roomId'] === conversation.id) {
        this.notifications.markAsRead(entry.id);
        this.api.markNotificationRead(entry.id).subscribe({ error: () => undefined });
      }
    }
  }

  /**
   * Opens the conversation with someone, starting it when there is none (the new-message picker,
   * a profile's "Message" button). An answer without a conversation does nothing.
   */
  startConversation(userId: string): void {
    this.api.startDmConversation(userId).subscribe({
      next: (answer) => {
        const conversation = answer.success ? answer.conversation : undefined;
        if (!conversation) return;
        // Entering the mode loads the list; the conversation is open by the time it answers.
        const entering = !this.dmMode();
        if (entering) this.enterDmMode();
        this.selectConversation(conversation);
        if (!entering) void this.dm.loadDmConversations();
      },
      error: (error: unknown) => console.error('startDmConversation error:', error),
    });
  }

  /** Opens the administration area, or the creation of a first community. */
  enterAdminMode(): void {
    this.mobileSidebarOpen.set(false);
    void this.router.navigateByUrl(this.adminCommunities().length > 0 ? ADMIN_DASHBOARD_PATH : CREATE_COMMUNITY_PATH);
  }

  /** "Back to Discover". */
  leaveAdminMode(): void {
    this.adminMode.set(false);
    this.adminSwitcherOpen.set(false);
    this.mobileSidebarOpen.set(false);
    this.selectedCommunity.set(HOME_ENTRY);
    void this.router.navigateByUrl('/app');
  }

  /** Makes a community the administered one and opens its dashboard. */
  selectAdminCommunity(community: Community): void {
    this.admin.select(community);
    this.adminSwitcherOpen.set(false);
    this.mobileSidebarOpen.set(false);
    void this.router.navigateByUrl(ADMIN_DASHBOARD_PATH);
  }

  /** Whether an administration section is expanded; all are by default. */
  isSectionExpanded(title: string): boolean {
    return this.admin.isSectionExpanded(title);
  }

  /** Expands or collapses an administration section and remembers it. */
  toggleSection(title: string): void {
    this.admin.toggleSection(title);
  }

  /** Reads the stored expansion of the administration sections. */
  restoreSectionStates(): void {
    this.admin.restoreSectionStates();
  }

  /** Leaves the hub groups the shell joined for itself. */
  teardown(): void {
    this.rooms.reset();
    this.admin.teardown();
  }

  /** Shows the community an address names, loading what it lacks. */
  private showCommunityOf(communityId: string): void {
    const entry = this.communities().find((c) => c.id === communityId && !c.isHome);
    if (!entry) {
      // Before the user's communities are known, an address that names one (a deep link, a
      // reload) starts its rooms and home at once instead of a round trip later; the service
      // refuses them for a community the user does not belong to.
      if (!this.communitiesLoaded) this.loadCommunityData(communityId);
      return;
    }
    const previous = this.selectedCommunity();
    if (!previous.isHome && previous.id !== entry.id) {
      void this.chat.leaveCommunity(previous.id);
      this.rooms.reset();
    }
    this.selectedCommunity.set(entry);
    this.loadCommunityData(communityId);
  }

  /** Loads a community's rooms and home unless they are loaded or loading already. */
  private loadCommunityData(communityId: string): void {
    if (this.rooms.currentCommunityId !== communityId) this.rooms.loadChatRooms(communityId);
    if (this.homeFor !== communityId) this.loadCommunityHome(communityId);
  }

  private loadCommunityHome(communityId: string): void {
    this.homeFor = communityId;
    this.communityHomeData.set(null);
    this.inboxMemberHasUnread.set(false);
    this.api.getCommunityHome(communityId).subscribe({
      next: (answer) => {
        if (this.homeFor === communityId && answer.success) this.communityHomeData.set(answer.community ?? null);
      },
      error: () => undefined,
    });
  }
}
