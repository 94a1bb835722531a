import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { AuthLayout } from '../auth-layout/auth-layout';
import { AuthField } from '../auth-field/auth-field';
import { AuthSubmit } from '../auth-submit/auth-submit';
import { AuthForm } from '../auth-layout/auth-form';
import { JoinContext } from '../auth-layout/join-context';
import { isEmailAddress } from '../auth-layout/form-rules';

/** The sign-in page. */
@Component({
  selector: 'app-login',
  imports: [AuthLayout, AuthField, AuthSubmit, RouterLink],
  templateUrl: './login-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'login' },
})
export class LoginPage {
  private readonly api = inject(ApiService);

  protected readonly join = new JoinContext();
  protected readonly form = new AuthForm();
  protected readonly email = signal('');
  protected readonly password = signal('');

  protected submit(event: Event): void {
    event.preventDefault();
    if (!this.form.start(this.problem())) return;
    const slug = this.join.communitySlug;
    const body = { email: this.email(), password: this.password(), ...(slug ? { communitySlug: slug } : {}) };
    this.form.send(this.api.login(body), 'An error occurred during login', (answer) => {
      if (!this.join.enter(answer)) this.form.errorMessage.set(answer.message || 'Login failed');
    });
  }

  private problem(): string | null {
    if (!this.email() || !this.password()) return 'Please fill in all fields';
    if (!isEmailAddress(this.email())) return 'Please enter a valid email address';
    return null;
  }
}
