import { ChangeDetectionStrategy, Component, computed, inject, input, model } from '@angular/core';
import { _IdGenerator } from '@angular/cdk/a11y';
import { BillingPlan } from '../../api/records/billing-plan';

/**
 * Chooses who may use a piece of content: every member, or only the subscribers of chosen paid
 * plans. `isFree` is null until the administrator has chosen, so that nothing is opened to
 * everyone by a default nobody picked.
 */
@Component({
  selector: 'app-access-selector',
  templateUrl: './access-selector.html',
  styleUrl: './access-selector.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AccessSelector {
  readonly plans = input<readonly BillingPlan[]>([]);
  readonly isFree = model<boolean | null>(null);
  readonly selectedPlanIds = model<readonly string[]>([]);
  readonly showValidation = input(false);

  protected readonly id = inject(_IdGenerator).getId('access-');
  /** Free plans open nothing that is limited to plans, so only paid ones can be chosen. */
  protected readonly paidPlans = computed(() => this.plans().filter((plan) => !plan.isFree));
  protected readonly problem = computed(() => {
    if (!this.showValidation()) return null;
    if (this.isFree() === null) return '⚠️ Please select an access level';
    if (this.isFree() === false && this.selectedPlanIds().length === 0) return '⚠️ Please select at least one plan';
    return null;
  });

  protected chooseFree(): void {
    this.isFree.set(true);
    this.selectedPlanIds.set([]);
  }

  protected choosePaid(): void {
    this.isFree.set(false);
  }

  protected togglePlan(planId: string, chosen: boolean): void {
    const others = this.selectedPlanIds().filter((id) => id !== planId);
    this.selectedPlanIds.set(chosen ? [...others, planId] : others);
  }

  protected price(plan: BillingPlan): string {
    return `$${plan.priceMonthly.toFixed(2)}/mo`;
  }
}
