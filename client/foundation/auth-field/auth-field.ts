import { ChangeDetectionStrategy, Component, input, model } from '@angular/core';
import { fieldText } from '../auth-layout/form-rules';

/** A labelled text field of the sign-in forms; the surrounding frame gives it its look. */
@Component({
  selector: 'app-auth-field',
  templateUrl: './auth-field.html',
  styleUrl: './auth-field.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AuthField {
  /** Text of the label, read out as the field's name. */
  readonly label = input.required<string>();
  /** The input's type: "email", "password" or "text". */
  readonly type = input('text');
  /** The input's name, which the browser's form filling goes by. */
  readonly name = input.required<string>();
  /** The browser's autofill hint. */
  readonly autocomplete = input.required<string>();
  /** What the field holds, kept in step with what is typed. */
  readonly value = model('');

  protected readonly fieldText = fieldText;
}
