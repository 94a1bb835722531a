import { ChangeDetectionStrategy, Component, booleanAttribute, input, model } from '@angular/core';

/**
 * An on/off switch: a real button with the switch role, so Space and Enter flip it. Name it
 * with `label` (read out, not shown) when the text beside it does not say what it switches.
 */
@Component({
  selector: 'app-switch',
  template: `
    <button
      type="button"
      class="switch"
      role="switch"
      [attr.aria-checked]="checked()"
      [attr.aria-label]="label() || null"
      [attr.aria-labelledby]="labelledBy()"
      [disabled]="disabled()"
      (click)="checked.set(!checked())"
    >
      <span class="knob"></span>
    </button>
  `,
  styles: ':host { display: inline-flex; }',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class Switch {
  readonly checked = model(false);
  readonly label = input('');
  /** Id of visible text that names the switch, instead of `label`. */
  readonly labelledBy = input<string | null>(null);
  readonly disabled = input(false, { transform: booleanAttribute });
}
