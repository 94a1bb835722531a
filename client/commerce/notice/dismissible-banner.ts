import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';

/**
 * A line across the page that says how something went and can be clicked away; its "×" is the
 * keyboard's way to do the same. A success is announced politely, an error at once.
 */
@Component({
  selector: 'app-dismissible-banner',
  template: `
    <div
      class="banner"
      [class.success]="kind() === 'success'"
      [attr.role]="kind() === 'success' ? 'status' : 'alert'"
      (click)="dismiss.emit()"
    >
      <span class="text">{{ text() }}</span>
      <button type="button" class="close" aria-label="Dismiss" (click)="dismiss.emit(); $event.stopPropagation()">
        ×
      </button>
    </div>
  `,
  styleUrl: './dismissible-banner.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class DismissibleBanner {
  readonly text = input.required<string>();
  readonly kind = input<'success' | 'error'>('error');
  readonly dismiss = output<void>();
}
