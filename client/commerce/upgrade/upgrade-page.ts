import { HttpErrorResponse } from '@angular/common/http';
import { ChangeDetectionStrategy, Component, computed, effect, inject, input, signal, untracked } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { BillingPlan } from '../../api/records/billing-plan';
import { errorMessage } from '../../api/records/api-result';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { bannerBackground } from '../banner-background';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { CommerceHome, standingOf } from '../commerce-home';
import { upgradeAction, upgradeTopLine } from '../plans/plan-actions';
import { PlanCard } from '../plans/plan-card';
import { BillingInterval, chargedInterval } from '../plans/price-text';
import { shortMemberCount, unlockTiles } from './unlock-tiles';

export const NOT_FOUND = 'Community not found';
export const LOAD_FAILED = 'Failed to load community';
const DEFAULT_TINT = '#5865f2';
// Below this, a member count is no argument for joining.
const SOCIAL_PROOF_MEMBERS = 100;

/** What a community's paid plans open, and the plans themselves, for a member about to pay. */
@Component({
  selector: 'app-upgrade',
  imports: [ErrorMessage, PlanCard, RouterLink],
  providers: [CheckoutStarter],
  templateUrl: './upgrade-page.html',
  styleUrl: './upgrade-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'upgrade' },
})
export class UpgradePage {
  private readonly api = inject(ApiService);
  protected readonly checkout = inject(CheckoutStarter);

  /** The community's id, from the route. */
  readonly id = input('');

  protected readonly home = signal<CommerceHome | null>(null);
  protected readonly loading = signal(false);
  protected readonly error = signal('');
  private visit = 0;

  protected readonly viewer = computed(() => {
    const home = this.home();
    return home ? standingOf(home) : null;
  });
  protected readonly tiles = computed(() => {
    const home = this.home();
    return home ? unlockTiles(home) : [];
  });
  protected readonly tint = computed(() => bannerBackground(this.home()?.bannerColor, DEFAULT_TINT));
  protected readonly icon = computed(() => imageSrc(this.home()?.iconUrl));
  protected readonly initial = computed(() => Array.from(this.home()?.name ?? '?')[0]?.toUpperCase() ?? '?');
  protected readonly members = computed(() => {
    const count = this.home()?.memberCount ?? 0;
    return count >= SOCIAL_PROOF_MEMBERS ? shortMemberCount(count) : null;
  });

  constructor() {
    effect(() => {
      const id = this.id();
      untracked(() => this.load(id));
    });
  }

  protected actionOf(plan: BillingPlan) {
    return upgradeAction(plan, this.viewer()!);
  }

  protected topLineOf(plan: BillingPlan): string | null {
    return upgradeTopLine(plan, this.viewer()!);
  }

  protected subscribe(plan: BillingPlan, interval: BillingInterval): void {
    const home = this.home();
    if (!home) return;
    this.checkout.start('plan', plan.id, () =>
      this.api.createCheckoutSession(home.id, {
        billingPlanId: plan.id,
        billingInterval: chargedInterval(plan, interval),
      }),
    );
  }

  private load(id: string): void {
    const visit = ++this.visit;
    this.home.set(null);
    this.error.set('');
    if (!id) return;
    this.loading.set(true);
    this.api.getCommunityHome(id).subscribe({
      next: (answer) => {
        if (visit !== this.visit) return;
        this.loading.set(false);
        const home = answer.community as CommerceHome | undefined;
        if (answer.success && home) this.home.set(home);
        else this.error.set(answer.message || NOT_FOUND);
      },
      error: (error: unknown) => {
        if (visit !== this.visit) return;
        this.loading.set(false);
        this.error.set(
          error instanceof HttpErrorResponse && error.status === 404 ? NOT_FOUND : errorMessage(error, LOAD_FAILED),
        );
      },
    });
  }
}
