import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { ActivatedRoute, Router, RouterLink } from '@angular/router';
import { SessionApi } from '../../api/session-api';
import { AuthLayout } from '../auth-layout/auth-layout';
import { PasswordField } from '../controls/password-field/password-field';
import { AuthSubmit } from '../auth-submit/auth-submit';
import { AuthForm, FormProblem, problem } from '../auth-layout/auth-form';
import { MIN_PASSWORD_LENGTH, emptyFields } from '../auth-layout/form-rules';

/** How long the success message stays before the sign-in page opens. */
export const RESET_REDIRECT_DELAY_MS = 2_000;

/** Sets a new password with the token from the e-mailed link. */
@Component({
  selector: 'app-reset-password',
  imports: [AuthLayout, PasswordField, AuthSubmit, RouterLink],
  templateUrl: './reset-password-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'reset-password' },
})
export class ResetPasswordPage {
  private readonly api = inject(SessionApi);
  private readonly router = inject(Router);
  private redirectTimer: ReturnType<typeof setTimeout> | undefined;

  protected readonly token = inject(ActivatedRoute).snapshot.queryParamMap.get('token') ?? '';
  protected readonly form = new AuthForm();
  protected readonly newPassword = signal('');
  protected readonly confirmPassword = signal('');
  protected readonly successMessage = signal('');
  protected readonly succeeded = signal(false);

  constructor() {
    inject(DestroyRef).onDestroy(() => clearTimeout(this.redirectTimer));
  }

  protected submit(event: Event): void {
    event.preventDefault();
    if (this.succeeded() || !this.form.start(this.problem(), event)) return;
    const body = { token: this.token, newPassword: this.newPassword() };
    const fallback = 'An error occurred. The reset link may have expired.';
    this.form.send(this.api.resetPassword(body), fallback, (answer) => {
      if (!answer.success) return this.form.errorMessage.set(answer.message || 'Failed to reset password');
      this.succeeded.set(true);
      this.successMessage.set('Password has been reset successfully! Redirecting to login...');
      this.redirectTimer = setTimeout(() => void this.router.navigateByUrl('/login'), RESET_REDIRECT_DELAY_MS);
    });
  }

  private problem(): FormProblem | null {
    if (!this.token) return problem('Invalid or missing reset token. Please request a new password reset.');
    const empty = emptyFields({ newPassword: this.newPassword(), confirmPassword: this.confirmPassword() });
    if (empty.length) return problem('Please fill in all fields', ...empty);
    if (this.newPassword() !== this.confirmPassword()) return problem('Passwords do not match', 'confirmPassword');
    if (this.newPassword().length < MIN_PASSWORD_LENGTH) {
      return problem('Password must be at least 8 characters', 'newPassword');
    }
    return null;
  }
}
