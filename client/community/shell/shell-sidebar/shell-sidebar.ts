import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { ShellState } from '../shell-state';
import { AdminNavigationMenu } from './admin-navigation/admin-navigation-menu';
import { AdminSwitcher } from './admin-switcher/admin-switcher';
import { ChannelList } from './channel-list/channel-list';
import { CommunitySwitcher } from './community-switcher/community-switcher';
import { ConversationList } from './conversation-list/conversation-list';
import { MyCommunities } from './my-communities/my-communities';
import { SetupSteps } from './setup-steps/setup-steps';
import { sidebarLayout } from './sidebar-layout';

/** The column beside the rail: a switcher on top, the mode's list, and the version and mode button at the foot. */
@Component({
  selector: 'app-shell-sidebar',
  imports: [
    AdminNavigationMenu,
    AdminSwitcher,
    ChannelList,
    CommunitySwitcher,
    ConversationList,
    MyCommunities,
    SetupSteps,
  ],
  templateUrl: './shell-sidebar.html',
  styleUrl: './shell-sidebar.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(click)': 'closeAfterLink($event)' },
})
export class ShellSidebar {
  protected readonly shell = inject(ShellState);
  protected readonly version = signal<string | null>(null);
  protected readonly layout = computed(() =>
    sidebarLayout({
      adminMode: this.shell.adminMode(),
      creatingCommunity: this.shell.creatingCommunity(),
      discoverMode: this.shell.discoverMode(),
      profileMode: this.shell.profileMode(),
      notificationsMode: this.shell.notificationsMode(),
      dmMode: this.shell.dmMode(),
      communitySelected: !this.shell.selectedCommunity().isHome,
    }),
  );
  protected readonly modeButton = computed(() => {
    if (this.shell.adminMode()) return 'Back to Discover';
    return this.shell.adminCommunities().length > 0 ? 'Backstage Admin' : 'Create A Community';
  });

  constructor() {
    // The host's version does not change while it runs.
    void inject(DesktopBridgeService)
      .appVersion()
      .then((version) => this.version.set(version));
  }

  /** On a narrow window the sidebar covers the page a link opens, so following one puts it away. */
  protected closeAfterLink(event: MouseEvent): void {
    if (event.target instanceof Element && event.target.closest('a[href]')) this.shell.mobileSidebarOpen.set(false);
  }

  protected switchMode(): void {
    if (this.shell.adminMode()) this.shell.leaveAdminMode();
    else this.shell.enterAdminMode();
  }
}
