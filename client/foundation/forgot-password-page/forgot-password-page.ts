import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { SessionApi } from '../../api/session-api';
import { AuthLayout } from '../auth-layout/auth-layout';
import { TextField } from '../controls/text-field/text-field';
import { AuthSubmit } from '../auth-submit/auth-submit';
import { AuthForm, FormProblem, problem } from '../auth-layout/auth-form';
import { isEmailAddress } from '../auth-layout/form-rules';

/** Asks for a password reset link. */
@Component({
  selector: 'app-forgot-password',
  imports: [AuthLayout, TextField, AuthSubmit, RouterLink],
  templateUrl: './forgot-password-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'forgot-password' },
})
export class ForgotPasswordPage {
  private readonly api = inject(SessionApi);

  protected readonly form = new AuthForm();
  protected readonly email = signal('');
  protected readonly emailSent = signal(false);

  protected submit(event: Event): void {
    event.preventDefault();
    if (!this.form.start(this.problem(), event)) return;
    this.form.send(this.api.forgotPassword({ email: this.email() }), 'An error occurred', (answer) => {
      if (answer.success) this.emailSent.set(true);
      else this.form.errorMessage.set(answer.message || 'Failed to send reset link');
    });
  }

  private problem(): FormProblem | null {
    if (!this.email()) return problem('Please enter your email address', 'email');
    if (!isEmailAddress(this.email())) return problem('Please enter a valid email address', 'email');
    return null;
  }
}
