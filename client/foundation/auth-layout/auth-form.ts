import { signal } from '@angular/core';
import { Observable } from 'rxjs';
import { errorMessage } from '../../api/records/api-result';
import { controlId } from '../controls/control-id';
import { FieldFaults } from '../controls/text-field/text-field';

/** What stops a form from being sent: the message and the names of the fields at fault. */
export interface FormProblem {
  readonly message: string;
  readonly fields: readonly string[];
}

/** A problem with the given fields, by their input names. */
export function problem(message: string, ...fields: string[]): FormProblem {
  return { message, fields };
}

/**
 * The state the sign-in forms share: the error line, the fields it is about, and the flag of
 * the one request that may run at a time, which also disables the submit button.
 */
export class AuthForm implements FieldFaults {
  /** The error shown above the submit button; empty when there is none. */
  readonly errorMessage = signal('');
  /** Whether a request is on its way. */
  readonly isLoading = signal(false);
  /** Names of the fields the error is about; none for an error of the service. */
  readonly faults = signal<readonly string[]>([]);
  /** Id of the error line, which the fields at fault name as their description. */
  readonly errorId = controlId('form-error');

  /**
   * Clears the last error and says whether a request may be sent: not while one runs, and not
   * when the fields have a problem, which is then shown, with the cursor put in the first field
   * at fault so that it can be mended at once.
   */
  start(found: FormProblem | null, event?: Event): boolean {
    if (this.isLoading()) return false;
    this.errorMessage.set(found?.message ?? '');
    this.faults.set(found?.fields ?? []);
    if (found && event?.target instanceof HTMLFormElement && found.fields.length > 0) {
      const selector = found.fields.map((name) => `:is(input, select, textarea)[name="${name}"]`).join(', ');
      event.target.querySelector<HTMLElement>(selector)?.focus();
    }
    return !found;
  }

  /** True when the field with this name is at fault. */
  isFaulty(name: string): boolean {
    return this.faults().includes(name);
  }

  /** The description of a field: the error line while the field is at fault. */
  describedBy(name: string): string | null {
    return this.isFaulty(name) ? this.errorId : null;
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
