import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  afterNextRender,
  booleanAttribute,
  input,
  model,
  viewChild,
} from '@angular/core';
import { controlId } from '../control-id';

/**
 * A labelled one-line field. A field at fault says so to assistive technology (`invalid`) and
 * points at the line that explains why (`describedBy`); `autofocus` puts the cursor in it once
 * the page is drawn, which the HTML attribute does not do after a route change.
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
  readonly autofocus = input(false, { transform: booleanAttribute });

  protected readonly id = controlId('field');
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
