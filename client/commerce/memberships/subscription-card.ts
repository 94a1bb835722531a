import { ApiService } from '../../api/api-service';
import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, input, output, signal } from '@angular/core';
import { Observable } from 'rxjs';
import { errorMessage } from '../../api/records/api-result';
import { Avatar } from '../../foundation/controls/avatar/avatar';
import { Badge, BadgeTone } from '../../foundation/controls/badge/badge';
import { Button } from '../../foundation/controls/button/button';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { MemberSubscription, SubscriptionResult } from '../../api/records/commerce';
import { ChangePlanPanel } from './change-plan-panel';
import { longDate, statusBadge, subscriptionActions, subscriptionDetails } from './subscription-rules';

export const CANCEL_SCHEDULED = 'Subscription cancellation scheduled successfully.';
export const REACTIVATED = 'Subscription reactivated successfully!';
export const PLAN_CHANGED = 'Plan changed successfully! Proration will be applied to your next invoice.';
const SHORT_NOTICE_MS = 3_000;
const CHANGE_NOTICE_MS = 4_000;

/** One subscription with its state and what can be done with it. */
@Component({
  selector: 'app-subscription-card',
  imports: [Avatar, Badge, Button, ChangePlanPanel, ErrorMessage],
  templateUrl: './subscription-card.html',
  styleUrl: './subscription-card.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class SubscriptionCard {
  private readonly api = inject(ApiService);
  private readonly destroyRef = inject(DestroyRef);

  readonly subscription = input.required<MemberSubscription>();
  /** This card asks whether to cancel; only one card of the page does at a time. */
  readonly confirming = input(false);
  /** This card's change-plan panel is open; only one is at a time. */
  readonly panelOpen = input(false);
  readonly replaced = output<MemberSubscription>();
  readonly failed = output<string>();
  readonly askCancel = output<boolean>();
  readonly showPanel = output<boolean>();

  protected readonly badge = computed(() => statusBadge(this.subscription()));
  /** The shared badge has no yellow; a warning is drawn by this card's own style over the neutral one. */
  protected readonly badgeTone = computed((): BadgeTone => {
    const tone = this.badge().tone;
    return tone === 'warning' ? 'neutral' : tone;
  });
  protected readonly details = computed(() => subscriptionDetails(this.subscription()));
  protected readonly actions = computed(() => subscriptionActions(this.subscription()));
  protected readonly until = computed(() => longDate(this.subscription().currentPeriodEnd));
  protected readonly icon = computed(() => imageSrc(this.subscription().communityIconUrl));
  protected readonly working = signal<'cancel' | 'reactivate' | null>(null);
  protected readonly notice = signal('');

  protected cancel(): void {
    this.run(
      'cancel',
      this.api.cancelMySubscription(this.subscription().id),
      CANCEL_SCHEDULED,
      'Failed to cancel subscription',
    );
  }

  protected reactivate(): void {
    this.run(
      'reactivate',
      this.api.reactivateMySubscription(this.subscription().id),
      REACTIVATED,
      'Failed to reactivate subscription',
    );
  }

  protected planChanged(subscription: MemberSubscription): void {
    this.showPanel.emit(false);
    this.replaced.emit(subscription);
    this.announce(PLAN_CHANGED, CHANGE_NOTICE_MS);
  }

  private run(
    kind: 'cancel' | 'reactivate',
    request: Observable<SubscriptionResult>,
    done: string,
    fallback: string,
  ): void {
    if (this.working()) return;
    this.working.set(kind);
    request.subscribe({
      next: (answer) => {
        this.working.set(null);
        if (!answer.success || !answer.subscription) {
          this.failed.emit(answer.message || fallback);
          return;
        }
        this.askCancel.emit(false);
        this.replaced.emit(answer.subscription);
        this.announce(done, SHORT_NOTICE_MS);
      },
      error: (error: unknown) => {
        this.working.set(null);
        this.failed.emit(errorMessage(error, fallback));
      },
    });
  }

  private announce(text: string, ms: number): void {
    this.notice.set(text);
    const timer = setTimeout(() => this.notice.set(''), ms);
    this.destroyRef.onDestroy(() => clearTimeout(timer));
  }
}
