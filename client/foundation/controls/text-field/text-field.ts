import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  afterNextRender,
  booleanAttribute,
  computed,
  input,
  model,
  viewChild,
} from '@angular/core';
import { controlId } from '../control-id';

/** A form's record of which fields are at fault, looked up by field name. */
export interface FieldFaults {
  isFaulty(name: string): boolean;
  /** Id of the line that explains the fault, or null while the field is fine. */
  describedBy(name: string): string | null;
}

/**
 * A labelled one-line field. A field at fault says so to assistive technology (`invalid`) and
 * points at the line that explains why (`describedBy`), or takes both from its form's `faults`
 * by its name; `autofocus` puts the cursor in it once the page is drawn, which the HTML
 * attribute does not do after a route change.
 */
@Component({
  selector: 'app-text-field',
  templateUrl: './text-field.html',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'control-field' },
})
export class TextField {
  /** Text of the label, read out as the field's name. */
  readonly label = input.required<string>();
  /** The input's type: "text", "email", "password", "search", "url" or "tel". */
  readonly type = input('text');
  /** The input's name, which the browser's form filling and the page's fault list go by. */
  readonly name = input.required<string>();
  /** The browser's autofill hint. */
  readonly autocomplete = input('off');
  /** Shown while the field is empty. */
  readonly placeholder = input('');
  /** What the field holds, kept in step with what is typed. */
  readonly value = model('');
  readonly disabled = input(false, { transform: booleanAttribute });
  readonly required = input(false, { transform: booleanAttribute });
  /** Marks the field as being at fault. */
  readonly invalid = input(false, { transform: booleanAttribute });
  /** Id of the element that explains the field, such as the form's error line. */
  readonly describedBy = input<string | null>(null);
  /** The form's faults, which mark this field by its name. */
  readonly faults = input<FieldFaults | null>(null);
  readonly autofocus = input(false, { transform: booleanAttribute });

  protected readonly id = controlId('field');
  protected readonly atFault = computed(() => this.invalid() || !!this.faults()?.isFaulty(this.name()));
  protected readonly description = computed(
    () => this.describedBy() ?? this.faults()?.describedBy(this.name()) ?? null,
  );
  private readonly box = viewChild.required<ElementRef<HTMLInputElement>>('box');

  constructor() {
    afterNextRender(() => {
      if (this.autofocus()) this.focus();
    });
  }

  /** Puts the cursor in the field. */
  focus(): void {
    this.box().nativeElement.focus();
  }

  protected typed(event: Event): void {
    this.value.set((event.target as HTMLInputElement).value);
  }
}
