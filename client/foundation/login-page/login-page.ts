import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { AuthService } from '../session/auth-service';
import { isCompleteSession } from '../session/user';
import { isSafeReturnUrl } from '../navigation/safe-addresses';
import { AuthLayout } from '../auth-layout/auth-layout';
import { JoinContext } from '../auth-layout/join-context';
import { fieldText, isEmailAddress } from '../auth-layout/form-rules';

/** The sign-in page. */
@Component({
  selector: 'app-login',
  imports: [AuthLayout, RouterLink],
  templateUrl: './login-page.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'login' },
})
export class LoginPage {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private readonly router = inject(Router);

  protected readonly join = new JoinContext();
  protected readonly email = signal('');
  protected readonly password = signal('');
  protected readonly errorMessage = signal('');
  protected readonly isLoading = signal(false);
  protected readonly fieldText = fieldText;

  protected submit(event: Event): void {
    event.preventDefault();
    if (this.isLoading()) return;
    this.errorMessage.set('');
    const email = this.email();
    const password = this.password();
    if (!email || !password) return this.errorMessage.set('Please fill in all fields');
    if (!isEmailAddress(email)) return this.errorMessage.set('Please enter a valid email address');

    this.isLoading.set(true);
    const slug = this.join.communitySlug;
    this.api.login({ email, password, ...(slug ? { communitySlug: slug } : {}) }).subscribe({
      next: (answer) => {
        this.isLoading.set(false);
        if (!isCompleteSession(answer)) return this.errorMessage.set(answer.message || 'Login failed');
        this.auth.saveAuthentication(answer.token, answer.refreshToken, answer.user);
        const target = this.join.returnUrl;
        void this.router.navigateByUrl(isSafeReturnUrl(target) ? target : '/app');
      },
      error: (error: unknown) => {
        this.isLoading.set(false);
        this.errorMessage.set(errorMessage(error, 'An error occurred during login'));
      },
    });
  }
}
