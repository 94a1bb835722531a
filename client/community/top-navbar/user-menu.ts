import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { firstValueFrom } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { AuthService } from '../../foundation/session/auth-service';
import { ThemeService } from '../../foundation/theme/theme-service';
import { DropDown } from '../../realtime/notifications/notification-bell/drop-down';
import { readableInk } from '../presentation/readable-ink';
import { displayNameOf } from './display-name';

/** The menu's fixed links, after "My Profile" whose address depends on the user. */
const ACCOUNT_LINKS: readonly { readonly label: string; readonly path: string }[] = [
  { label: 'Edit Profile', path: '/app/profile' },
  { label: 'Subscriptions & Purchases', path: '/app/memberships' },
  { label: 'Certificates', path: '/app/certificates' },
];

/** The signed-in user's button in the top bar and its account menu. */
@Component({
  selector: 'app-user-menu',
  imports: [RouterLink],
  templateUrl: './user-menu.html',
  styleUrls: ['../../realtime/notifications/notification-bell/drop-down.css', './user-menu.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [DropDown],
})
export class UserMenu {
  private readonly auth = inject(AuthService);
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly theme = inject(ThemeService);

  protected readonly menu = inject(DropDown);
  protected readonly user = this.auth.user;
  protected readonly initials = this.auth.userInitials;
  protected readonly color = this.auth.userProfileColor;
  protected readonly ink = computed(() => readableInk(this.color()));
  protected readonly name = computed(() => {
    const user = this.user();
    return user ? displayNameOf(user) : '';
  });
  protected readonly profilePath = computed(() => {
    const user = this.user();
    return user?.username ? ['/u', user.username] : ['/user', user?.id ?? ''];
  });
  protected readonly links = ACCOUNT_LINKS;
  protected readonly themeLabel = computed(() => (this.theme.isLight() ? 'Dark Mode' : 'Light Mode'));
  protected readonly signingOut = signal(false);

  protected toggleTheme(): void {
    this.theme.toggleTheme();
  }

  /** Ends the session on the service when it can, then locally, then leaves for the start page. */
  protected async signOut(): Promise<void> {
    if (this.signingOut()) return;
    this.signingOut.set(true);
    try {
      const refreshToken = this.auth.getRefreshToken();
      // A service that cannot be reached must not keep the user signed in on this machine.
      if (refreshToken) await firstValueFrom(this.api.logout({ refreshToken })).catch(() => undefined);
      await this.auth.logout();
      this.menu.close();
      await this.router.navigateByUrl('/');
    } finally {
      this.signingOut.set(false);
    }
  }
}
