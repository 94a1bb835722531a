import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { RouterOutlet } from '@angular/router';
import { AdminHeader } from '../admin-header/admin-header';
import { CommunityRail } from '../community-rail/community-rail';
import { DmView } from '../dm-view/dm-view';
import { LiveNotifications } from '../../../realtime/notifications/live-notifications';
import { TopNavbar } from '../../top-navbar/top-navbar';
import { NotificationRouting } from '../notification-routing';
import { RoomView } from '../room-view/room-view';
import { ShellLifecycle } from '../shell-lifecycle';
import { ShellSidebar } from '../shell-sidebar/shell-sidebar';
import { SHELL_STATE_PROVIDERS } from '../shell-providers';
import { ShellState } from '../shell-state';
import { UpdateBanner } from '../update-banner/update-banner';
import { VerifyEmailBanner } from '../verify-email-banner/verify-email-banner';
import { MainLandmark } from '../../../foundation/controls/main-landmark';

/**
 * The signed-in application: top bar, community rail, sidebar and content area around every
 * page under "/app". Its state lives as long as the user stays under "/app".
 */
@Component({
  selector: 'app-main',
  imports: [
    AdminHeader,
    CommunityRail,
    DmView,
    MainLandmark,
    RoomView,
    RouterOutlet,
    ShellSidebar,
    TopNavbar,
    UpdateBanner,
    VerifyEmailBanner,
  ],
  templateUrl: './main-page.html',
  styleUrl: './main-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'app' },
  providers: [...SHELL_STATE_PROVIDERS, LiveNotifications, NotificationRouting, ShellLifecycle],
})
export class MainPage {
  protected readonly shell = inject(ShellState);

  /** Creating a community and writing a post have their own headers. */
  protected readonly showAdminHeader = computed(
    () => this.shell.adminMode() && !this.shell.creatingCommunity() && !this.shell.editorMode(),
  );

  constructor() {
    inject(ShellLifecycle).start();
  }

  protected toggleSidebar(): void {
    this.shell.mobileSidebarOpen.update((open) => !open);
  }

  protected closeSidebar(): void {
    this.shell.mobileSidebarOpen.set(false);
  }
}
