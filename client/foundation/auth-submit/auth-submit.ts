import { ChangeDetectionStrategy, Component, input } from '@angular/core';
import { AuthForm } from '../auth-layout/auth-form';
import { Button } from '../controls/button/button';
import { ErrorMessage } from '../controls/error-message/error-message';

/**
 * The end of a sign-in form: the form's error line, a success line where the page has one, and
 * the submit button, which turns into a spinner while the request runs.
 */
@Component({
  selector: 'app-auth-submit',
  imports: [Button, ErrorMessage],
  templateUrl: './auth-submit.html',
  styleUrl: './auth-submit.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AuthSubmit {
  /** The form whose state is shown. */
  readonly form = input.required<AuthForm>();
  /** Text of the button. */
  readonly text = input.required<string>();
  /** What the spinner is read out as. */
  readonly busyLabel = input.required<string>();
  /** Line shown once the form has done its work; none when empty. */
  readonly success = input('');
  /** Keeps the button disabled when nothing more may be sent. */
  readonly locked = input(false);
}
