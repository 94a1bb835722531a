import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, input, output } from '@angular/core';
import { IsActiveMatchOptions, RouterLink, RouterLinkActive } from '@angular/router';
import { AuthService } from '../../foundation/session/auth-service';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { WindowButtons } from '../../foundation/window-controls/window-buttons';
import { WindowFrame } from '../../foundation/window-controls/window-frame';
import { NotificationBell } from '../../realtime/notifications/notification-bell/notification-bell';
import { NotificationService } from '../../realtime/notifications/notification-service';
import { UserMenu } from './user-menu';

const EXACT: IsActiveMatchOptions = {
  paths: 'exact',
  queryParams: 'ignored',
  fragment: 'ignored',
  matrixParams: 'ignored',
};
const WITHIN: IsActiveMatchOptions = { ...EXACT, paths: 'subset' };

/** The centre items; "What's New" is the shell's own start page, so only that exact address marks it. */
const NAV_LINKS: readonly { readonly label: string; readonly path: string; readonly match: IsActiveMatchOptions }[] = [
  { label: 'Discover', path: '/app/explore', match: WITHIN },
  { label: "What's New", path: '/app', match: EXACT },
  { label: 'My Communities', path: '/app/my-communities', match: WITHIN },
];

/**
 * The bar across the top of the signed-in shell and of the public pages: the logo, the main
 * sections, the bell and the account menu (or the ways to sign in), and in the desktop host the
 * window buttons, with the bar's empty area serving as the window's title bar.
 */
@Component({
  selector: 'app-top-navbar',
  imports: [RouterLink, RouterLinkActive, NotificationBell, UserMenu, WindowButtons],
  templateUrl: './top-navbar.html',
  styleUrl: './top-navbar.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class TopNavbar {
  private readonly auth = inject(AuthService);
  private readonly notifications = inject(NotificationService);

  /** Whether the narrow-window button that opens the shell's sidebar is offered. */
  readonly showSidebarToggle = input(true);
  /** The narrow-window sidebar button was pressed. */
  readonly sidebarToggle = output<void>();

  protected readonly frame = inject(WindowFrame);
  protected readonly windowButtons = inject(DesktopBridgeService).showWindowControls;
  protected readonly signedIn = this.auth.isAuthenticated;
  protected readonly masterAdmin = this.auth.isMasterAdmin;
  protected readonly home = computed(() => (this.signedIn() ? '/app' : '/'));
  protected readonly links = NAV_LINKS;

  constructor() {
    // This bar carries the window buttons, so the floating ones stand aside while it shows.
    if (this.windowButtons) inject(DestroyRef).onDestroy(this.frame.claimTitleBar());
  }

  protected follow(path: string): void {
    this.notifications.onNavLinkClick(path);
  }
}
