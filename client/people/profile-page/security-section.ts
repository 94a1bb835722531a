import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { AuthService } from '../../foundation/session/auth-service';
import { PASSWORD_HINT, passwordChangeProblem } from '../account-rules';
import { DeleteAccountDialog } from './delete-account-dialog';
import { ProfileField } from './profile-field';

/** How long the password confirmation stays on screen. */
export const PASSWORD_NOTICE_MS = 4000;
const CHANGE_FAILED = 'Failed to change password.';

/** The security tab: changing the password, deleting the account and the legal pages. */
@Component({
  selector: 'app-security-section',
  imports: [ProfileField, RouterLink, DeleteAccountDialog],
  templateUrl: './security-section.html',
  styleUrls: ['../people-controls.css', './profile-sections.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class SecuritySection {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private readonly router = inject(Router);
  private noticeTimer: ReturnType<typeof setTimeout> | null = null;

  protected readonly passwordHint = PASSWORD_HINT;
  protected readonly current = signal('');
  protected readonly next = signal('');
  protected readonly confirm = signal('');
  protected readonly changing = signal(false);
  protected readonly success = signal<string | null>(null);
  protected readonly error = signal<string | null>(null);
  protected readonly deleting = signal(false);

  constructor() {
    inject(DestroyRef).onDestroy(() => {
      if (this.noticeTimer !== null) clearTimeout(this.noticeTimer);
    });
  }

  protected changePassword(event: Event): void {
    event.preventDefault();
    if (this.changing()) return;
    const problem = passwordChangeProblem(this.current(), this.next(), this.confirm());
    this.error.set(problem);
    this.success.set(null);
    if (problem) return;
    this.changing.set(true);
    const body = { currentPassword: this.current(), newPassword: this.next(), confirmPassword: this.confirm() };
    this.api.changePassword(body).subscribe({
      next: (answer) => {
        this.changing.set(false);
        if (!answer.success) {
          this.error.set(answer.message || CHANGE_FAILED);
          return;
        }
        this.current.set('');
        this.next.set('');
        this.confirm.set('');
        this.showNotice('Password changed successfully!');
      },
      error: (error: unknown) => {
        this.changing.set(false);
        this.error.set(errorMessage(error, CHANGE_FAILED));
      },
    });
  }

  /** The account is gone: the session ends everywhere here too, hub included, then the start page. */
  protected async deleted(): Promise<void> {
    await this.auth.logout();
    await this.router.navigateByUrl('/');
  }

  private showNotice(text: string): void {
    if (this.noticeTimer !== null) clearTimeout(this.noticeTimer);
    this.success.set(text);
    this.noticeTimer = setTimeout(() => {
      this.noticeTimer = null;
      this.success.set(null);
    }, PASSWORD_NOTICE_MS);
  }
}
