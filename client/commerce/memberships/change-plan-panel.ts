import { ApiService } from '../../api/api-service';
import { ChangeDetectionStrategy, Component, computed, inject, input, output, signal } from '@angular/core';
import { errorMessage } from '../../api/records/api-result';
import { Button } from '../../foundation/controls/button/button';
import { MemberSubscription, AvailablePlan } from '../../api/records/commerce';
import { BillingInterval } from '../plans/price-text';
import { intervalOf, offersYearlyChoice, planChoices } from './subscription-rules';

export const PLANS_FAILED = 'Failed to load available plans';
export const CHANGE_FAILED = 'Failed to change plan';

/** The "Change Plan" panel of one subscription: another plan of the same community, by interval. */
@Component({
  selector: 'app-change-plan-panel',
  imports: [Button],
  templateUrl: './change-plan-panel.html',
  styleUrl: './change-plan-panel.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ChangePlanPanel {
  private readonly api = inject(ApiService);

  readonly subscription = input.required<MemberSubscription>();
  /** The plan changed; the card takes the new record. */
  readonly changed = output<MemberSubscription>();
  readonly failed = output<string>();
  readonly closed = output<void>();

  protected readonly loading = signal(true);
  protected readonly plans = signal<readonly AvailablePlan[]>([]);
  protected readonly interval = signal<BillingInterval>('month');
  protected readonly chosen = signal<string | null>(null);
  protected readonly changing = signal(false);

  protected readonly choices = computed(() => planChoices(this.plans(), this.interval()));
  protected readonly yearly = computed(() => offersYearlyChoice(this.plans()));

  ngOnInit(): void {
    const subscription = this.subscription();
    this.interval.set(intervalOf(subscription));
    this.api.getAvailablePlansForSubscription(subscription.id).subscribe({
      next: (answer) => {
        if (!answer.success) return this.loadFailed(answer.message || PLANS_FAILED);
        this.loading.set(false);
        this.plans.set(answer.plans ?? []);
      },
      error: (error: unknown) => this.loadFailed(errorMessage(error, PLANS_FAILED)),
    });
  }

  protected confirm(): void {
    const plan = this.chosen();
    if (!plan || this.changing()) return;
    this.changing.set(true);
    this.api
      .updateSubscriptionPlan(this.subscription().id, { newBillingPlanId: plan, billingInterval: this.interval() })
      .subscribe({
        next: (answer) => {
          this.changing.set(false);
          if (answer.success && answer.subscription) this.changed.emit(answer.subscription);
          else this.failed.emit(answer.message || CHANGE_FAILED);
        },
        error: (error: unknown) => {
          this.changing.set(false);
          this.failed.emit(errorMessage(error, CHANGE_FAILED));
        },
      });
  }

  private loadFailed(message: string): void {
    this.failed.emit(message);
    this.closed.emit();
  }
}
