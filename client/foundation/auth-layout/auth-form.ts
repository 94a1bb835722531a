import { signal } from '@angular/core';
import { Observable } from 'rxjs';
import { errorMessage } from '../../api/records/api-result';

/**
 * The state the sign-in forms share: the error line and the flag of the one request that may
 * run at a time, which also disables the submit button.
 */
export class AuthForm {
  /** The error shown above the submit button; empty when there is none. */
  readonly errorMessage = signal('');
  /** Whether a request is on its way. */
  readonly isLoading = signal(false);

  /**
   * Clears the last error and says whether a request may be sent: not while one runs, and not
   * when the fields have a problem, which is then shown instead.
   */
  start(problem: string | null): boolean {
    if (this.isLoading()) return false;
    this.errorMessage.set(problem ?? '');
    return !problem;
  }

  /**
   * Sends the request and hands its answer on; a failed request shows the error the service
   * gave, or the fallback when it gave none.
   */
  send<T>(request: Observable<T>, fallback: string, answered: (answer: T) => void): void {
    this.isLoading.set(true);
    request.subscribe({
      next: (answer) => {
        this.isLoading.set(false);
        answered(answer);
      },
      error: (error: unknown) => {
        this.isLoading.set(false);
        this.errorMessage.set(errorMessage(error, fallback));
      },
    });
  }
}
