import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { SessionApi } from '../../api/session-api';
import { AuthLayout } from '../auth-layout/auth-layout';
import { TextField } from '../controls/text-field/text-field';
import { PasswordField } from '../controls/password-field/password-field';
import { AuthSubmit } from '../auth-submit/auth-submit';
import { AuthForm, FormProblem, problem } from '../auth-layout/auth-form';
import { JoinContext } from '../auth-layout/join-context';
import { emptyFields, isEmailAddress } from '../auth-layout/form-rules';

/** The sign-in page. */
@Component({
  selector: 'app-login',
  imports: [AuthLayout, TextField, PasswordField, AuthSubmit, RouterLink],
  templateUrl: './login-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'login' },
})
export class LoginPage {
  private readonly api = inject(SessionApi);

  protected readonly join = new JoinContext();
  protected readonly form = new AuthForm();
  protected readonly email = signal('');
  protected readonly password = signal('');

  protected submit(event: Event): void {
    event.preventDefault();
    if (!this.form.start(this.problem(), event)) return;
    const slug = this.join.communitySlug;
    const body = { email: this.email(), password: this.password(), ...(slug ? { communitySlug: slug } : {}) };
    this.form.send(this.api.login(body), 'An error occurred during login', (answer) => {
      if (!this.join.enter(answer)) this.form.errorMessage.set(answer.message || 'Login failed');
    });
  }

  private problem(): FormProblem | null {
    const empty = emptyFields({ email: this.email(), password: this.password() });
    if (empty.length) return problem('Please fill in all fields', ...empty);
    if (!isEmailAddress(this.email())) return problem('Please enter a valid email address', 'email');
    return null;
  }
}
