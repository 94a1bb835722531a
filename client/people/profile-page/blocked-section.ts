import { ChangeDetectionStrategy, Component, effect, inject, input, signal, untracked } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { BlockedUser } from '../../api/records/account';
import { errorMessage } from '../../api/records/api-result';
import { PersonAvatar } from '../../community/posts/post-pictures';
import { blockedDay } from '../people-dates';

/** The users the signed-in user blocked, read afresh each time the tab is shown. */
@Component({
  selector: 'app-blocked-section',
  imports: [PersonAvatar],
  templateUrl: './blocked-section.html',
  styleUrls: ['../people-controls.css', './profile-sections.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class BlockedSection {
  private readonly api = inject(ApiService);

  /** Whether the tab is shown; each showing loads the list again. */
  readonly active = input(false);

  protected readonly users = signal<readonly BlockedUser[]>([]);
  protected readonly loading = signal(false);
  protected readonly unblocking = signal<string | null>(null);
  protected readonly error = signal<string | null>(null);
  protected readonly day = blockedDay;

  constructor() {
    effect(() => {
      if (this.active()) untracked(() => this.load());
    });
  }

  protected name(user: BlockedUser): string {
    return `${user.firstName} ${user.lastName}`.trim();
  }

  protected unblock(user: BlockedUser): void {
    if (this.unblocking()) return;
    this.unblocking.set(user.userId);
    this.error.set(null);
    this.api.unblockUser(user.userId).subscribe({
      next: (answer) => {
        this.unblocking.set(null);
        if (answer.success) this.users.update((list) => list.filter((entry) => entry.userId !== user.userId));
        else this.error.set(answer.message || 'Failed to unblock user.');
      },
      error: (error: unknown) => {
        this.unblocking.set(null);
        this.error.set(errorMessage(error, 'Failed to unblock user.'));
      },
    });
  }

  // A failed load leaves the list empty without a message.
  private load(): void {
    this.loading.set(true);
    this.error.set(null);
    this.api.getBlockedUsers().subscribe({
      next: (answer) => {
        this.loading.set(false);
        this.users.set(answer.success ? (answer.users ?? []) : []);
      },
      error: () => {
        this.loading.set(false);
        this.users.set([]);
      },
    });
  }
}
