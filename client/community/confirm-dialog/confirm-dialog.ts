import { A11yModule } from '@angular/cdk/a11y';
import { DOCUMENT } from '@angular/common';
import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  afterNextRender,
  inject,
  input,
  output,
  viewChild,
} from '@angular/core';

/** One choice of the dialog. */
export interface ConfirmAction {
  readonly label: string;
  readonly value: string;
  /** "danger" (a destructive action) and "primary" are filled; anything else is outlined. */
  readonly style?: string;
}

const FILLED_STYLES = new Set(['danger', 'primary']);

let nextId = 0;

/**
 * Asks the user to confirm something. Focus stays inside while it is open and returns to
 * where it was when it closes; Escape and the backdrop cancel.
 */
@Component({
  selector: 'app-confirm-dialog',
  imports: [A11yModule],
  template: `
    <div class="backdrop" (click)="cancel.emit()"></div>
    <div
      class="dialog"
      role="alertdialog"
      aria-modal="true"
      [attr.aria-labelledby]="id + '-title'"
      [attr.aria-describedby]="id + '-message'"
      cdkTrapFocus
      (keydown.escape)="cancel.emit()"
    >
      <div class="head">
        <span class="icon" [class]="icon()" aria-hidden="true">{{ glyph() }}</span>
        <h2 class="title" [id]="id + '-title'">{{ title() }}</h2>
      </div>
      <p class="message" [id]="id + '-message'">{{ message() }}</p>
      <div class="actions">
        <button #first type="button" class="button secondary" (click)="cancel.emit()">Cancel</button>
        @for (choice of actions(); track choice.value) {
          <button type="button" class="button" [class]="styleOf(choice)" (click)="action.emit(choice.value)">
            {{ choice.label }}
          </button>
        }
      </div>
    </div>
  `,
  styleUrl: './confirm-dialog.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ConfirmDialog {
  protected readonly id = `confirm-dialog-${++nextId}`;
  private readonly first = viewChild.required<ElementRef<HTMLElement>>('first');

  readonly title = input('Confirm');
  readonly message = input('Are you sure?');
  readonly icon = input<string>('warning');
  readonly actions = input<readonly ConfirmAction[]>([]);
  readonly action = output<string>();
  readonly cancel = output<void>();

  constructor() {
    // Cancel takes the focus, so a stray Enter does not confirm; the focus goes back where it was.
    const before = inject(DOCUMENT).activeElement;
    afterNextRender(() => this.first().nativeElement.focus());
    inject(DestroyRef).onDestroy(() => {
      if (before instanceof HTMLElement) before.focus();
    });
  }

  protected styleOf(choice: ConfirmAction): string {
    return choice.style && FILLED_STYLES.has(choice.style) ? choice.style : 'outlined';
  }

  protected glyph(): string {
    const icon = this.icon();
    return icon === 'delete' ? '🗑' : icon === 'warning' ? '⚠' : 'ℹ';
  }
}
