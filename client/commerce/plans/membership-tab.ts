import { ApiService } from '../../api/api-service';
import { ChangeDetectionStrategy, Component, computed, inject, input, output, signal } from '@angular/core';
import { Router } from '@angular/router';
import { BillingPlan } from '../../api/records/billing-plan';
import { errorMessage } from '../../api/records/api-result';
import { ConfirmDialog } from '../../community/confirm-dialog/confirm-dialog';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { CommerceHome, standingOf } from '../commerce-home';
import { SubscriptionResult } from '../../api/records/commerce';
import { changeableSubscription } from './held-subscription';
import { isCurrentPlan, offeredTrial, tabAction } from './plan-actions';
import { MEMBERSHIPS_LINK, PlanCard } from './plan-card';
import { BillingInterval, chargedInterval, planPriceText } from './price-text';

export const PLAN_CHANGED = 'Plan changed successfully! Proration will be applied to your next invoice.';
export const CHANGE_FAILED = 'Failed to change plan';
const CHANGED_NOTICE_MS = 4_000;

interface PendingChange {
  readonly plan: BillingPlan;
  readonly interval: BillingInterval;
}

/** The membership tab of a community's home: every plan, and what the viewer can do with each. */
@Component({
  selector: 'app-membership-tab',
  imports: [ConfirmDialog, ErrorMessage, PlanCard],
  templateUrl: './membership-tab.html',
  styleUrl: './membership-tab.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class MembershipTab {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  protected readonly checkout = inject(CheckoutStarter, { optional: true }) ?? new CheckoutStarter();

  readonly home = input.required<CommerceHome>();
  /** The viewer's subscription moved to another plan: the page loads the community again. */
  readonly changed = output<void>();

  protected readonly plans = computed(() => this.home().plans ?? []);
  protected readonly viewer = computed(() => standingOf(this.home()));
  protected readonly pending = signal<PendingChange | null>(null);
  protected readonly changing = signal<string | null>(null);
  protected readonly changeError = signal('');
  protected readonly notice = signal('');

  protected readonly actionOf = (plan: BillingPlan) => tabAction(plan, this.viewer());
  protected readonly currentOf = (plan: BillingPlan) => isCurrentPlan(plan, this.viewer());
  protected readonly trialOf = (plan: BillingPlan) => {
    const action = this.actionOf(plan);
    return action.kind === 'subscribe' ? offeredTrial(plan, this.viewer()) : null;
  };

  protected topLine(plan: BillingPlan): string | null {
    return this.currentOf(plan) ? 'Your Plan' : plan.badgeLabel || null;
  }

  protected busy(plan: BillingPlan): boolean {
    return this.checkout.isBusy('plan', plan.id) || this.changing() === plan.id;
  }

  protected act(plan: BillingPlan, interval: BillingInterval): void {
    const action = this.actionOf(plan);
    if (action.kind === 'change') {
      this.pending.set({ plan, interval });
      return;
    }
    const home = this.home();
    this.checkout.start('plan', plan.id, () =>
      this.api.createCheckoutSession(home.id, {
        billingPlanId: plan.id,
        billingInterval: chargedInterval(plan, interval),
      }),
    );
  }

  protected changeQuestion(change: PendingChange): string {
    const price = planPriceText(change.plan, change.interval, 'tab');
    return `Move your subscription to ${change.plan.name} (${price.amount}${price.period})? Proration will be applied automatically.`;
  }

  /** Moves the subscription the viewer holds; a second checkout would bill them twice. */
  protected confirmChange(change: PendingChange): void {
    this.pending.set(null);
    if (this.changing()) return;
    const community = this.home().id;
    this.changing.set(change.plan.id);
    this.changeError.set('');
    this.notice.set('');
    const failed = (error: unknown) => this.changeFailed(community, errorMessage(error, CHANGE_FAILED));
    this.api.getMySubscriptions().subscribe({
      next: (answer) => {
        if (this.home().id !== community) return;
        const held = answer.success ? changeableSubscription(answer.subscriptions ?? [], community) : null;
        if (!held) {
          // Nothing here can be moved: the memberships page shows why and how to settle it.
          this.changing.set(null);
          void this.router.navigateByUrl(MEMBERSHIPS_LINK);
          return;
        }
        this.api
          .updateSubscriptionPlan(held.id, {
            newBillingPlanId: change.plan.id,
            billingInterval: chargedInterval(change.plan, change.interval),
          })
          .subscribe({ next: (result) => this.changeAnswered(community, result), error: failed });
      },
      error: failed,
    });
  }

  private changeAnswered(community: string, answer: SubscriptionResult): void {
    if (!answer.success) {
      this.changeFailed(community, answer.message || CHANGE_FAILED);
      return;
    }
    if (this.home().id !== community) return;
    this.changing.set(null);
    this.notice.set(PLAN_CHANGED);
    setTimeout(() => this.notice.set(''), CHANGED_NOTICE_MS);
    this.changed.emit();
  }

  private changeFailed(community: string, message: string): void {
    if (this.home().id !== community) return;
    this.changing.set(null);
    this.changeError.set(message);
  }
}
