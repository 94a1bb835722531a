import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { SessionApi } from '../../api/session-api';
import { ThemeService } from '../theme/theme-service';
import { AuthLayout } from '../auth-layout/auth-layout';
import { TextField } from '../controls/text-field/text-field';
import { PasswordField } from '../controls/password-field/password-field';
import { Switch } from '../controls/switch/switch';
import { AuthSubmit } from '../auth-submit/auth-submit';
import { AuthForm, FormProblem, problem } from '../auth-layout/auth-form';
import { JoinContext } from '../auth-layout/join-context';
import { MIN_PASSWORD_LENGTH, emptyFields, isEmailAddress } from '../auth-layout/form-rules';

/** The registration page. */
@Component({
  selector: 'app-register',
  imports: [AuthLayout, TextField, PasswordField, Switch, AuthSubmit, RouterLink],
  templateUrl: './register-page.html',
  styleUrl: './register-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'register' },
})
export class RegisterPage {
  private readonly api = inject(SessionApi);

  protected readonly join = new JoinContext();
  protected readonly form = new AuthForm();
  protected readonly email = signal('');
  protected readonly firstName = signal('');
  protected readonly lastName = signal('');
  protected readonly password = signal('');
  protected readonly confirmPassword = signal('');
  protected readonly agreedToTerms = signal(false);
  protected readonly themePreference = signal(inject(ThemeService).theme());

  protected checked(event: Event): boolean {
    return (event.target as HTMLInputElement).checked;
  }

  protected submit(event: Event): void {
    event.preventDefault();
    if (!this.form.start(this.problem(), event)) return;
    const slug = this.join.communitySlug;
    const body = {
      email: this.email(),
      password: this.password(),
      firstName: this.firstName(),
      lastName: this.lastName(),
      themePreference: this.themePreference(),
      ...(slug ? { communitySlug: slug } : {}),
    };
    this.form.send(this.api.register(body), 'An error occurred during registration', (answer) => {
      if (!this.join.enter(answer)) this.form.errorMessage.set(answer.message || 'Registration failed');
    });
  }

  private problem(): FormProblem | null {
    const empty = emptyFields({
      email: this.email(),
      firstName: this.firstName(),
      lastName: this.lastName(),
      password: this.password(),
      confirmPassword: this.confirmPassword(),
    });
    if (empty.length) return problem('Please fill in all fields', ...empty);
    if (!isEmailAddress(this.email())) return problem('Please enter a valid email address', 'email');
    if (this.password() !== this.confirmPassword()) return problem('Passwords do not match', 'confirmPassword');
    if (this.password().length < MIN_PASSWORD_LENGTH) {
      return problem('Password must be at least 8 characters', 'password');
    }
    if (!this.agreedToTerms()) {
      return problem('You must agree to the Terms of Service to create an account', 'terms');
    }
    return null;
  }
}
