import { ChangeDetectionStrategy, Component, booleanAttribute, computed, input } from '@angular/core';

/** The looks of a button; see the .btn classes. */
export type ButtonVariant = 'primary' | 'secondary' | 'danger' | 'ghost' | 'link';

/**
 * A native button (or link) in one of the shared looks. While `loading`, it shows a spinner
 * instead of its text, is disabled and says that it is busy, read out as `busyLabel`.
 *
 *   <button appButton variant="primary" type="submit" [loading]="saving()">Save</button>
 */
@Component({
  selector: 'button[appButton], a[appButton]',
  template: `
    @if (loading()) {
      <span class="control-spinner" aria-hidden="true"></span>
      <span class="visually-hidden">{{ busyLabel() }}</span>
    } @else {
      <ng-content />
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    '[class]': 'classes()',
    '[attr.disabled]': 'isDisabled() ? "" : null',
    '[attr.aria-busy]': 'loading() ? "true" : null',
  },
})
export class Button {
  readonly variant = input<ButtonVariant>('secondary');
  /** Fills the width of its column. */
  readonly block = input(false, { transform: booleanAttribute });
  readonly disabled = input(false, { transform: booleanAttribute });
  readonly loading = input(false, { transform: booleanAttribute });
  /** What the spinner is read out as. */
  readonly busyLabel = input('Loading');

  protected readonly isDisabled = computed(() => this.disabled() || this.loading());
  protected readonly classes = computed(() => `btn btn-${this.variant()}${this.block() ? ' btn-block' : ''}`);
}
