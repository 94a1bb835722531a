import { ChangeDetectionStrategy, Component, booleanAttribute, input, model } from '@angular/core';
import { controlId } from '../control-id';

/** One choice of a select field. */
export interface SelectOption {
  readonly value: string;
  readonly label: string;
}

/**
 * A labelled native drop-down: the browser's own list, so the keyboard and screen readers
 * handle it as they know it. A value that is not among the options selects none.
 */
@Component({
  selector: 'app-select-field',
  template: `
    <label class="control-label" [for]="id">{{ label() }}</label>
    <select
      class="control-select"
      [id]="id"
      [attr.name]="name()"
      [attr.aria-invalid]="invalid() ? 'true' : null"
      [attr.aria-describedby]="describedBy()"
      [disabled]="disabled()"
      (change)="value.set(chosen($event))"
    >
      @for (option of options(); track option.value) {
        <option [value]="option.value" [selected]="option.value === value()">{{ option.label }}</option>
      }
    </select>
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'control-field' },
})
export class SelectField {
  readonly label = input.required<string>();
  readonly name = input.required<string>();
  readonly options = input.required<readonly SelectOption[]>();
  /** The chosen option's value, kept in step with the choice. */
  readonly value = model('');
  readonly disabled = input(false, { transform: booleanAttribute });
  readonly invalid = input(false, { transform: booleanAttribute });
  readonly describedBy = input<string | null>(null);

  protected readonly id = controlId('select');

  protected chosen(event: Event): string {
    return (event.target as HTMLSelectElement).value;
  }
}
