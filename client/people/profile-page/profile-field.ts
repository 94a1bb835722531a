import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';

let nextId = 0;

/** A labelled text field of the account forms, with an optional hint read out with it. */
@Component({
  selector: 'app-profile-field',
  template: `
    <label class="field-label" [for]="id">{{ label() }}</label>
    @if (multiline()) {
      <textarea
        class="field"
        rows="3"
        [id]="id"
        [name]="name()"
        [value]="value()"
        [attr.placeholder]="placeholder() || null"
        [attr.maxlength]="maxLength()"
        [attr.aria-describedby]="hint() ? id + '-hint' : null"
        (input)="valueChange.emit($any($event.target).value)"
      ></textarea>
    } @else {
      <input
        class="field"
        [type]="type()"
        [id]="id"
        [name]="name()"
        [value]="value()"
        [readOnly]="readOnly()"
        [attr.autocomplete]="autocomplete()"
        [attr.placeholder]="placeholder() || null"
        [attr.maxlength]="maxLength()"
        [attr.aria-describedby]="hint() ? id + '-hint' : null"
        [attr.aria-invalid]="invalid() || null"
        (input)="valueChange.emit($any($event.target).value)"
      />
    }
    @if (hint()) {
      <p class="hint" [id]="id + '-hint'">{{ hint() }}</p>
    }
  `,
  styleUrls: ['../people-controls.css', './profile-sections.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'field-block' },
})
export class ProfileField {
  protected readonly id = `profile-field-${++nextId}`;

  readonly label = input.required<string>();
  readonly name = input.required<string>();
  readonly value = input('');
  readonly type = input('text');
  readonly placeholder = input('');
  readonly hint = input('');
  readonly autocomplete = input('off');
  readonly maxLength = input<number | null>(null);
  readonly multiline = input(false);
  readonly readOnly = input(false);
  readonly invalid = input(false);
  readonly valueChange = output<string>();
}
