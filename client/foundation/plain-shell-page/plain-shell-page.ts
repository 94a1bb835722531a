import { ChangeDetectionStrategy, Component, DestroyRef, inject, input, signal } from '@angular/core';
import { Router, RouterOutlet } from '@angular/router';
import { firstValueFrom } from 'rxjs';
import { AuthService } from '../session/auth-service';
import { ApiService } from '../../api/api-service';
import { Button } from '../controls/button/button';
import { MainLandmark } from '../controls/main-landmark';

/**
 * The frame of a signed-in area whose own shell is not built yet: the user, a way to sign out,
 * and the child pages below.
 */
@Component({
  selector: 'app-plain-shell-page',
  imports: [RouterOutlet, Button, MainLandmark],
  templateUrl: './plain-shell-page.html',
  styleUrl: './plain-shell-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '[attr.data-page]': 'page()' },
})
export class PlainShellPage {
  private readonly auth = inject(AuthService);
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);

  /** Title of the area, from the route's data. */
  readonly title = input('');
  /** Page name for the data-page attribute, from the route's data. */
  readonly page = input('');

  protected readonly user = this.auth.user;
  protected readonly signingOut = signal(false);

  constructor() {
    // The stored user may be stale; the service's copy replaces it, as the full shell does.
    const profile = this.api.getProfile().subscribe({
      next: (answer) => {
        if (answer.success && answer.user) this.auth.updateUser(answer.user);
      },
      error: () => undefined,
    });
    inject(DestroyRef).onDestroy(() => profile.unsubscribe());
  }

  /** Signs out on the service (best effort), then locally, then leaves for the start page. */
  protected async signOut(): Promise<void> {
    if (this.signingOut()) return;
    this.signingOut.set(true);
    const refreshToken = this.auth.getRefreshToken();
    if (refreshToken) {
      try {
        await firstValueFrom(this.api.logout({ refreshToken }));
      } catch {
        // The local sign-out below happens whatever the service says.
      }
    }
    await this.auth.logout();
    this.signingOut.set(false);
    await this.router.navigateByUrl('/');
  }
}
