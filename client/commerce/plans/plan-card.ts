import { ChangeDetectionStrategy, Component, booleanAttribute, computed, input, model, output } from '@angular/core';
import { RouterLink } from '@angular/router';
import { BillingPlan } from '../../api/records/billing-plan';
import { Button } from '../../foundation/controls/button/button';
import { PlanAction } from './plan-actions';
import { BillingInterval, PriceSurface, offersYearly, planPriceText, trialLine } from './price-text';

export const MEMBERSHIPS_LINK = '/app/memberships';

/**
 * One plan as a card: its name, price for the chosen interval, the "Monthly" / "Yearly" choice
 * when the plan has a yearly price, what it includes, and the one action the viewer has on it.
 */
@Component({
  selector: 'app-plan-card',
  imports: [Button, RouterLink],
  templateUrl: './plan-card.html',
  styleUrl: './plan-card.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    '[class.highlighted]': 'highlighted()',
    '[class.current]': 'current()',
    '[class.compact]': 'compact()',
  },
})
export class PlanCard {
  readonly plan = input.required<BillingPlan>();
  readonly action = input.required<PlanAction>();
  readonly surface = input.required<PriceSurface>();
  /** The line above the name, such as "Your Plan" or a badge label. */
  readonly topLine = input<string | null>(null);
  /** A short mark beside the name, such as "Your Plan" in the sidebar. */
  readonly nameMark = input<string | null>(null);
  /** The trial's day count for the trial line, when the card shows one. */
  readonly trial = input<number | null>(null);
  readonly highlighted = input(false, { transform: booleanAttribute });
  readonly current = input(false, { transform: booleanAttribute });
  /** The sidebar's form: no description. */
  readonly compact = input(false, { transform: booleanAttribute });
  readonly busy = input(false, { transform: booleanAttribute });
  readonly busyLabel = input('Redirecting...');
  /** Another card of the page is busy, so this one waits. */
  readonly blocked = input(false, { transform: booleanAttribute });
  /** The heading level of the plan's name inside its page. */
  readonly level = input<2 | 3 | 4>(3);
  readonly interval = model<BillingInterval>('month');
  /** The card's button was pressed (subscribe or change plan). */
  readonly act = output<BillingInterval>();

  protected readonly yearly = computed(() => offersYearly(this.plan()));
  protected readonly price = computed(() => planPriceText(this.plan(), this.interval(), this.surface()));
  protected readonly trialText = computed(() => {
    const days = this.trial();
    return days ? trialLine(days) : '';
  });
  protected readonly memberships = MEMBERSHIPS_LINK;

  protected choose(interval: BillingInterval): void {
    this.interval.set(interval);
  }
}
