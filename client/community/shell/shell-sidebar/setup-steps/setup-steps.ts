import { ChangeDetectionStrategy, Component } from '@angular/core';

/** The road of a new community, shown while it is being created; the first step is the current one. */
const STEPS: readonly string[] = [
  'Create Community',
  'Customize Appearance',
  'Set Up Membership Tiers',
  'Publish First Post',
  'Connect Payments',
];

/** The set-up steps beside the community creation page. */
@Component({
  selector: 'app-setup-steps',
  template: `
    <section class="section">
      <h2 class="section-title">Setup Steps</h2>
      <ol class="items steps">
        @for (step of steps; track step; let first = $first; let number = $index) {
          <li class="item step" [class.active]="first" [attr.aria-current]="first ? 'step' : null">
            <span class="number" aria-hidden="true">{{ number + 1 }}</span>
            <span class="label">{{ step }}</span>
          </li>
        }
      </ol>
    </section>
  `,
  styleUrls: ['../sidebar-list.css'],
  styles: `
    .step {
      cursor: default;
    }
    .step:not(.active):hover {
      background: none;
      color: var(--text-secondary);
    }
    .number {
      display: inline-flex;
      align-items: center;
      justify-content: center;
      width: 22px;
      height: 22px;
      border: 1px solid var(--divider);
      border-radius: 50%;
      font-size: var(--font-size-xs);
    }
    .step.active .number {
      border-color: var(--accent-blue);
      background: var(--accent-blue);
      color: #ffffff;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class SetupSteps {
  protected readonly steps = STEPS;
}
