import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { UserSession } from '../../api/records/account';
import { errorMessage } from '../../api/records/api-result';
import { isMobileSystem } from '../account-rules';
import { lastActiveDay } from '../people-dates';

/** The devices that hold a session, each of which can be signed out. */
@Component({
  selector: 'app-sessions-section',
  templateUrl: './sessions-section.html',
  styleUrls: ['../people-controls.css', './profile-sections.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class SessionsSection {
  private readonly api = inject(ApiService);

  protected readonly sessions = signal<readonly UserSession[]>([]);
  protected readonly loading = signal(true);
  /** The session being signed out, or "others" for all other devices. */
  protected readonly revoking = signal<string | null>(null);
  protected readonly error = signal<string | null>(null);

  constructor() {
    // A failed load leaves the list empty without a message.
    this.api.getSessions().subscribe({
      next: (answer) => {
        this.loading.set(false);
        if (answer.success) this.sessions.set(answer.sessions ?? []);
      },
      error: () => this.loading.set(false),
    });
  }

  protected hasOthers(): boolean {
    return this.sessions().some((session) => !session.isCurrent);
  }

  protected mobile(session: UserSession): boolean {
    return isMobileSystem(session.operatingSystem);
  }

  protected device(session: UserSession): string {
    return `${session.browser || 'Unknown browser'} on ${session.operatingSystem || 'Unknown system'}`;
  }

  protected lastActive(session: UserSession): string {
    return lastActiveDay(session.lastUsedAt || session.createdAt);
  }

  protected signOut(session: UserSession): void {
    if (this.revoking()) return;
    this.revoking.set(session.id);
    this.error.set(null);
    this.api.revokeSession(session.id).subscribe({
      next: (answer) => {
        this.revoking.set(null);
        if (answer.success) this.sessions.update((list) => list.filter((entry) => entry.id !== session.id));
        else this.error.set(answer.message || 'Failed to sign out the session.');
      },
      error: (error: unknown) => {
        this.revoking.set(null);
        this.error.set(errorMessage(error, 'Failed to sign out the session.'));
      },
    });
  }

  protected signOutOthers(): void {
    if (this.revoking()) return;
    this.revoking.set('others');
    this.error.set(null);
    this.api.revokeAllOtherSessions().subscribe({
      next: (answer) => {
        this.revoking.set(null);
        if (answer.success) this.sessions.update((list) => list.filter((entry) => entry.isCurrent));
        else this.error.set(answer.message || 'Failed to sign out the other devices.');
      },
      error: (error: unknown) => {
        this.revoking.set(null);
        this.error.set(errorMessage(error, 'Failed to sign out the other devices.'));
      },
    });
  }
}
