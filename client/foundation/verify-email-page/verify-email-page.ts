import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { ActivatedRoute, RouterLink } from '@angular/router';
import { SessionApi } from '../../api/session-api';
import { errorMessage } from '../../api/records/api-result';
import { AuthLayout } from '../auth-layout/auth-layout';
import { Button } from '../controls/button/button';

interface PanelText {
  readonly headline: string;
  readonly highlight: string;
  readonly text: string;
}

const PANELS: Record<'loading' | 'success' | 'failure', PanelText> = {
  loading: { headline: 'Hang ', highlight: 'Tight', text: "We're confirming your email address right now." },
  success: { headline: "You're ", highlight: 'Verified', text: "Your email is confirmed and you're all set to go." },
  failure: {
    headline: 'Something ',
    highlight: 'Went Wrong',
    text: "We couldn't verify this link. It may have expired.",
  },
};

/** Confirms the e-mail address from the e-mailed link, signed in or not. */
@Component({
  selector: 'app-verify-email',
  imports: [AuthLayout, Button, RouterLink],
  templateUrl: './verify-email-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'verify-email' },
})
export class VerifyEmailPage {
  protected readonly isLoading = signal(true);
  protected readonly isSuccess = signal(false);
  protected readonly message = signal('Verifying your email...');
  protected readonly panel = computed(
    () => PANELS[this.isLoading() ? 'loading' : this.isSuccess() ? 'success' : 'failure'],
  );

  constructor() {
    const query = inject(ActivatedRoute).snapshot.queryParamMap;
    const token = query.get('token');
    const userId = query.get('userId');
    if (!token || !userId) {
      this.fail('Invalid verification link. Please request a new one from your account settings.');
      return;
    }
    const request = inject(SessionApi)
      .verifyEmail({ token, userId })
      .subscribe({
        next: (answer) => {
          this.isLoading.set(false);
          this.isSuccess.set(answer.success === true);
          this.message.set(answer.message ?? '');
        },
        error: (error: unknown) =>
          this.fail(errorMessage(error, 'An error occurred while verifying your email. Please try again.')),
      });
    inject(DestroyRef).onDestroy(() => request.unsubscribe());
  }

  private fail(message: string): void {
    this.isLoading.set(false);
    this.isSuccess.set(false);
    this.message.set(message);
  }
}
