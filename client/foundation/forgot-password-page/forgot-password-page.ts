import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { AuthLayout } from '../auth-layout/auth-layout';
import { AuthField } from '../auth-field/auth-field';
import { AuthSubmit } from '../auth-submit/auth-submit';
import { AuthForm } from '../auth-layout/auth-form';
import { isEmailAddress } from '../auth-layout/form-rules';

/** Asks for a password reset link. */
@Component({
  selector: 'app-forgot-password',
  imports: [AuthLayout, AuthField, AuthSubmit, RouterLink],
  templateUrl: './forgot-password-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'forgot-password' },
})
export class ForgotPasswordPage {
  private readonly api = inject(ApiService);

  protected readonly form = new AuthForm();
  protected readonly email = signal('');
  protected readonly emailSent = signal(false);

  protected submit(event: Event): void {
    event.preventDefault();
    if (!this.form.start(this.problem())) return;
    this.form.send(this.api.forgotPassword({ email: this.email() }), 'An error occurred', (answer) => {
      if (answer.success) this.emailSent.set(true);
      else this.form.errorMessage.set(answer.message || 'Failed to send reset link');
    });
  }

  private problem(): string | null {
    if (!this.email()) return 'Please enter your email address';
    if (!isEmailAddress(this.email())) return 'Please enter a valid email address';
    return null;
  }
}
