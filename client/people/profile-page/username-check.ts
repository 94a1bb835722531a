import { DestroyRef, Injectable, inject, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { AuthService } from '../../foundation/session/auth-service';
import { usernameTypingProblem } from '../profile-fields';

/** Quiet time after the last keystroke before a name is asked about. */
export const USERNAME_CHECK_DELAY_MS = 500;

/** Whether a typed username is free: checked while typing, asked about once the typing pauses. */
@Injectable()
export class UsernameCheck {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private timer: ReturnType<typeof setTimeout> | null = null;
  private request: Subscription | null = null;

  /** True or false once known; null while not known. */
  readonly available = signal<boolean | null>(null);
  readonly checking = signal(false);
  readonly error = signal<string | null>(null);

  constructor() {
    inject(DestroyRef).onDestroy(() => this.cancel());
  }

  /** Starts over for a newly typed value. */
  typed(value: string): void {
    this.cancel();
    this.available.set(null);
    this.error.set(null);
    if (!value) return;
    const problem = usernameTypingProblem(value);
    if (problem) {
      this.error.set(problem);
      return;
    }
    // One's own name, in any case, is free without asking.
    if (value.toLowerCase() === (this.auth.user()?.username ?? '').toLowerCase()) {
      this.available.set(true);
      return;
    }
    this.timer = setTimeout(() => this.ask(value), USERNAME_CHECK_DELAY_MS);
  }

  /** Forgets what is known, as after a save. */
  reset(): void {
    this.cancel();
    this.available.set(null);
    this.error.set(null);
  }

  /** Drops a pending or running check. */
  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.request?.unsubscribe();
    this.request = null;
    this.checking.set(false);
  }

  private ask(value: string): void {
    this.timer = null;
    this.checking.set(true);
    this.request = this.api.checkUsername(value).subscribe({
      next: (answer) => {
        this.checking.set(false);
        const available = answer.available === true;
        this.available.set(available);
        if (!available) this.error.set('Username is already taken');
      },
      error: () => this.checking.set(false),
    });
  }
}
