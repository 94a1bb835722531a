import { ChangeDetectionStrategy, Component, input } from '@angular/core';

/**
 * A form's error line, or its success line with `kind="success"`. It is announced when it
 * appears; give it an `id` and name that id in the `describedBy` of the fields at fault. Shows
 * nothing while the message is empty.
 */
@Component({
  selector: 'app-error-message',
  template: `
    @if (message()) {
      <p
        class="control-message"
        [class.success]="kind() === 'success'"
        [attr.id]="id()"
        [attr.role]="kind() === 'success' ? 'status' : 'alert'"
      >
        {{ message() }}
      </p>
    }
  `,
  styles: ':host { display: contents; }',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ErrorMessage {
  /** The text; nothing is shown while it is empty. */
  readonly message = input('');
  readonly id = input<string | null>(null);
  readonly kind = input<'error' | 'success'>('error');
}
