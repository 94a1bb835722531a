import { ApiService } from '../../api/api-service';
import { ChangeDetectionStrategy, Component, computed, inject, input } from '@angular/core';
import { BillingPlan } from '../../api/records/billing-plan';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { CommerceHome, standingOf } from '../commerce-home';
import { offeredTrial, widgetAction } from './plan-actions';
import { PlanCard } from './plan-card';
import { BillingInterval, chargedInterval } from './price-text';

/** The sidebar's "Membership" box: compact plan cards; plan changes go through the memberships page. */
@Component({
  selector: 'app-membership-widget',
  imports: [ErrorMessage, PlanCard],
  template: `
    @if (plans().length) {
      <section class="box" aria-labelledby="membership-widget-heading">
        <h2 id="membership-widget-heading">Membership</h2>
        <ul class="cards">
          @for (plan of plans(); track plan.id) {
            <li>
              <app-plan-card
                compact
                surface="widget"
                busyLabel="Processing..."
                [level]="3"
                [plan]="plan"
                [action]="actionOf(plan)"
                [nameMark]="plan.id === viewer().planId ? 'Your Plan' : null"
                [trial]="trialOf(plan)"
                [current]="plan.id === viewer().planId"
                [busy]="checkout.isBusy('plan', plan.id)"
                [blocked]="checkout.planBusy()"
                (act)="subscribe(plan, $event)"
              />
            </li>
          }
        </ul>
        <app-error-message [message]="checkout.error()" />
      </section>
    }
  `,
  styleUrl: './membership-widget.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class MembershipWidget {
  private readonly api = inject(ApiService);
  protected readonly checkout = inject(CheckoutStarter, { optional: true }) ?? new CheckoutStarter();

  readonly home = input.required<CommerceHome>();

  protected readonly plans = computed(() => this.home().plans ?? []);
  protected readonly viewer = computed(() => standingOf(this.home()));

  protected readonly actionOf = (plan: BillingPlan) => widgetAction(plan, this.viewer(), this.plans());
  /** The trial line belongs to every paid plan with a trial the viewer could still take. */
  protected readonly trialOf = (plan: BillingPlan) => (plan.isFree ? null : offeredTrial(plan, this.viewer()));

  protected subscribe(plan: BillingPlan, interval: BillingInterval): void {
    const home = this.home();
    this.checkout.start('plan', plan.id, () =>
      this.api.createCheckoutSession(home.id, {
        billingPlanId: plan.id,
        billingInterval: chargedInterval(plan, interval),
      }),
    );
  }
}
