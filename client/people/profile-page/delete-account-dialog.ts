import { A11yModule } from '@angular/cdk/a11y';
import { DOCUMENT } from '@angular/common';
import { ChangeDetectionStrategy, Component, DestroyRef, inject, output, signal } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';

const DELETE_FAILED = 'Failed to delete account.';

/**
 * Asks for the password before the account is deleted. Nothing is deleted without the service's
 * confirmation, and while the request runs the dialog stays, so its outcome is not lost.
 */
@Component({
  selector: 'app-delete-account-dialog',
  imports: [A11yModule],
  templateUrl: './delete-account-dialog.html',
  styleUrls: ['../../community/confirm-dialog/confirm-dialog.css', '../people-controls.css', './profile-sections.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class DeleteAccountDialog {
  private readonly api = inject(ApiService);

  readonly deleted = output<void>();
  readonly cancel = output<void>();

  protected readonly password = signal('');
  protected readonly busy = signal(false);
  protected readonly error = signal<string | null>(null);

  constructor() {
    const before = inject(DOCUMENT).activeElement;
    inject(DestroyRef).onDestroy(() => {
      if (before instanceof HTMLElement) before.focus();
    });
  }

  protected dismiss(): void {
    if (!this.busy()) this.cancel.emit();
  }

  protected confirm(event: Event): void {
    event.preventDefault();
    if (this.busy()) return;
    if (!this.password()) {
      this.error.set('Password is required to delete your account.');
      return;
    }
    this.busy.set(true);
    this.error.set(null);
    this.api.deleteAccount(this.password()).subscribe({
      next: (answer) => {
        if (answer.success) {
          this.deleted.emit();
          return;
        }
        this.busy.set(false);
        this.error.set(answer.message || DELETE_FAILED);
      },
      error: (error: unknown) => {
        this.busy.set(false);
        this.error.set(errorMessage(error, DELETE_FAILED));
      },
    });
  }
}
