import { ChangeDetectionStrategy, Component, booleanAttribute, input, model, signal, viewChild } from '@angular/core';
import { FieldFaults, TextField } from '../text-field/text-field';

/**
 * A password field with a button that shows what was typed, so that a long password can be
 * checked before it is sent; the button's name says what pressing it will do.
 */
@Component({
  selector: 'app-password-field',
  imports: [TextField],
  template: `
    <app-text-field
      [label]="label()"
      [type]="shown() ? 'text' : 'password'"
      [name]="name()"
      [autocomplete]="autocomplete()"
      [disabled]="disabled()"
      [invalid]="invalid()"
      [describedBy]="describedBy()"
      [faults]="faults()"
      [autofocus]="autofocus()"
      [(value)]="value"
    >
      <button
        type="button"
        class="control-inset"
        [attr.aria-label]="(shown() ? 'Hide ' : 'Show ') + label().toLowerCase()"
        [disabled]="disabled()"
        (click)="shown.set(!shown())"
      >
        {{ shown() ? 'Hide' : 'Show' }}
      </button>
    </app-text-field>
  `,
  styles: ':host { display: contents; }',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PasswordField {
  readonly label = input.required<string>();
  readonly name = input.required<string>();
  /** "current-password" on sign-in, "new-password" where one is chosen. */
  readonly autocomplete = input.required<string>();
  readonly value = model('');
  readonly disabled = input(false, { transform: booleanAttribute });
  readonly invalid = input(false, { transform: booleanAttribute });
  readonly describedBy = input<string | null>(null);
  readonly faults = input<FieldFaults | null>(null);
  readonly autofocus = input(false, { transform: booleanAttribute });

  protected readonly shown = signal(false);
  private readonly field = viewChild.required(TextField);

  /** Puts the cursor in the field. */
  focus(): void {
    this.field().focus();
  }
}
