import { ChangeDetectionStrategy, Component, input } from '@angular/core';

/** The colour of a badge; each keeps its text at 4.5:1 in both themes. */
export type BadgeTone = 'neutral' | 'accent' | 'success' | 'danger';

/** A short label beside a name, such as "Owner" or "New". Its text is read as it is. */
@Component({
  selector: 'app-badge',
  template: '<ng-content />',
  styles: `
    :host {
      display: inline-flex;
      align-items: center;
      padding: 2px 8px;
      border: 1px solid transparent;
      border-radius: 999px;
      background: var(--bg-tertiary);
      color: var(--text-secondary);
      font-size: var(--font-size-xs);
      font-weight: var(--font-weight-semibold);
      line-height: var(--line-height-snug);
      white-space: nowrap;
    }
    :host(.accent) {
      background: var(--accent-blue);
      color: var(--on-accent);
    }
    :host(.success),
    :host(.danger) {
      color: var(--text-primary);
    }
    :host(.success) {
      border-color: var(--success-green);
      background: color-mix(in srgb, var(--success-green) 14%, transparent);
    }
    :host(.danger) {
      border-color: var(--error-red);
      background: color-mix(in srgb, var(--error-red) 14%, transparent);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '[class]': 'tone()' },
})
export class Badge {
  readonly tone = input<BadgeTone>('neutral');
}
