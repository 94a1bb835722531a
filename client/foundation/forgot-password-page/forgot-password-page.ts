import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { AuthLayout } from '../auth-layout/auth-layout';
import { fieldText, isEmailAddress } from '../auth-layout/form-rules';

/** Asks for a password reset link. */
@Component({
  selector: 'app-forgot-password',
  imports: [AuthLayout, RouterLink],
  templateUrl: './forgot-password-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'forgot-password' },
})
export class ForgotPasswordPage {
  private readonly api = inject(ApiService);

  protected readonly email = signal('');
  protected readonly errorMessage = signal('');
  protected readonly emailSent = signal(false);
  protected readonly isLoading = signal(false);
  protected readonly fieldText = fieldText;

  protected submit(event: Event): void {
    event.preventDefault();
    if (this.isLoading()) return;
    this.errorMessage.set('');
    const email = this.email();
    if (!email) return this.errorMessage.set('Please enter your email address');
    if (!isEmailAddress(email)) return this.errorMessage.set('Please enter a valid email address');

    this.isLoading.set(true);
    this.api.forgotPassword({ email }).subscribe({
      next: (answer) => {
        this.isLoading.set(false);
        if (answer.success) this.emailSent.set(true);
        else this.errorMessage.set(answer.message || 'Failed to send reset link');
      },
      error: (error: unknown) => {
        this.isLoading.set(false);
        this.errorMessage.set(errorMessage(error, 'An error occurred'));
      },
    });
  }
}
