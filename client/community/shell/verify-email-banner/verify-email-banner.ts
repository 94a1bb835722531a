import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { ApiService } from '../../../api/api-service';
import { AuthService } from '../../../foundation/session/auth-service';

/** Reminds a user whose e-mail address is unconfirmed, and sends the link again on request. */
@Component({
  selector: 'app-verify-email-banner',
  templateUrl: './verify-email-banner.html',
  styleUrls: ['../update-banner/banner.css', './verify-email-banner.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class VerifyEmailBanner {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private readonly destroyRef = inject(DestroyRef);
  private readonly dismissed = signal(false);

  /** Only an explicit "not confirmed" shows it; a record without the field is taken as confirmed. */
  protected readonly due = computed(() => !this.dismissed() && this.auth.user()?.emailConfirmed === false);
  protected readonly sending = signal(false);
  protected readonly sent = signal(false);

  protected resend(): void {
    this.sending.set(true);
    this.api
      .resendVerificationEmail()
      .pipe(takeUntilDestroyed(this.destroyRef))
      .subscribe({
        next: (answer) => {
          this.sending.set(false);
          if (answer.success) this.sent.set(true);
        },
        error: () => this.sending.set(false),
      });
  }

  protected dismiss(): void {
    this.dismissed.set(true);
  }
}
