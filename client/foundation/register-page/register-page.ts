import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { AuthService } from '../session/auth-service';
import { ThemeService } from '../theme/theme-service';
import { isSafeReturnUrl } from '../navigation/safe-addresses';
import { AuthLayout } from '../auth-layout/auth-layout';
import { JoinContext } from '../auth-layout/join-context';
import { MIN_PASSWORD_LENGTH, fieldText, isEmailAddress } from '../auth-layout/form-rules';
import { isCompleteSession } from '../session/user';

/** The registration page. */
@Component({
  selector: 'app-register',
  imports: [AuthLayout, RouterLink],
  templateUrl: './register-page.html',
  styleUrl: './register-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'register' },
})
export class RegisterPage {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private readonly router = inject(Router);

  protected readonly join = new JoinContext();
  protected readonly email = signal('');
  protected readonly firstName = signal('');
  protected readonly lastName = signal('');
  protected readonly password = signal('');
  protected readonly confirmPassword = signal('');
  protected readonly agreedToTerms = signal(false);
  protected readonly themePreference = signal(inject(ThemeService).theme());
  protected readonly errorMessage = signal('');
  protected readonly isLoading = signal(false);
  protected readonly fieldText = fieldText;

  protected checked(event: Event): boolean {
    return (event.target as HTMLInputElement).checked;
  }

  protected submit(event: Event): void {
    event.preventDefault();
    if (this.isLoading()) return;
    this.errorMessage.set('');
    const problem = this.problem();
    if (problem) return this.errorMessage.set(problem);

    this.isLoading.set(true);
    const slug = this.join.communitySlug;
    const body = {
      email: this.email(),
      password: this.password(),
      firstName: this.firstName(),
      lastName: this.lastName(),
      themePreference: this.themePreference(),
      ...(slug ? { communitySlug: slug } : {}),
    };
    this.api.register(body).subscribe({
      next: (answer) => {
        this.isLoading.set(false);
        if (!isCompleteSession(answer)) return this.errorMessage.set(answer.message || 'Registration failed');
        this.auth.saveAuthentication(answer.token, answer.refreshToken, answer.user);
        const target = this.join.returnUrl;
        void this.router.navigateByUrl(isSafeReturnUrl(target) ? target : '/app');
      },
      error: (error: unknown) => {
        this.isLoading.set(false);
        this.errorMessage.set(errorMessage(error, 'An error occurred during registration'));
      },
    });
  }

  private problem(): string | null {
    const fields = [this.email(), this.firstName(), this.lastName(), this.password(), this.confirmPassword()];
    if (fields.some((field) => !field)) return 'Please fill in all fields';
    if (!isEmailAddress(this.email())) return 'Please enter a valid email address';
    if (this.password() !== this.confirmPassword()) return 'Passwords do not match';
    if (this.password().length < MIN_PASSWORD_LENGTH) return 'Password must be at least 8 characters';
    if (!this.agreedToTerms()) return 'You must agree to the Terms of Service to create an account';
    return null;
  }
}
