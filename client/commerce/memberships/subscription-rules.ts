import { HttpErrorResponse } from '@angular/common/http';
import { ErrorBody } from '../../api/records/api-result';
import { MemberSubscription, AvailablePlan } from '../../api/records/commerce';
import { BillingInterval, money, planPriceText } from '../plans/price-text';

/** The badge's colour; "warning" is drawn yellow by the page. */
export type StatusTone = 'success' | 'warning' | 'danger' | 'accent' | 'neutral';

export interface StatusBadge {
  readonly label: string;
  readonly tone: StatusTone;
}

const STATUS_TONES: Record<string, StatusTone> = { Active: 'success', PastDue: 'warning', Canceled: 'danger' };

export function statusBadge(subscription: MemberSubscription): StatusBadge {
  if (subscription.cancelAtPeriodEnd) return { label: 'Canceling', tone: 'warning' };
  if (subscription.isTrialing) return { label: 'Trial', tone: 'accent' };
  return { label: subscription.status, tone: STATUS_TONES[subscription.status] ?? 'neutral' };
}

/** As in "March 5, 2025", in the viewer's time zone; empty for a missing or broken date. */
export function longDate(value: string | null | undefined): string {
  if (!value) return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime())
    ? ''
    : date.toLocaleDateString('en-US', { month: 'long', day: 'numeric', year: 'numeric' });
}

/** "year" stays yearly; anything else the service sends is monthly. */
export function intervalOf(subscription: Pick<MemberSubscription, 'billingInterval'>): BillingInterval {
  return subscription.billingInterval === 'year' ? 'year' : 'month';
}

/** The card's details, label and value, in order. */
export function subscriptionDetails(subscription: MemberSubscription): [string, string][] {
  const rows: [string, string][] = [
    ['Price', `${money(subscription.amount)}${intervalOf(subscription) === 'year' ? '/yr' : '/mo'}`],
  ];
  if (subscription.isTrialing && subscription.trialEnd) rows.push(['Trial ends', longDate(subscription.trialEnd)]);
  const periodLabel = subscription.isTrialing
    ? 'First charge'
    : subscription.cancelAtPeriodEnd
      ? 'Access until'
      : 'Next renewal';
  rows.push([periodLabel, longDate(subscription.currentPeriodEnd)]);
  rows.push(['Subscribed since', longDate(subscription.createdAt)]);
  return rows;
}

/** What a subscription card offers in its state. */
export type SubscriptionActions =
  | { readonly kind: 'reactivate'; readonly until: string }
  | { readonly kind: 'manage' }
  | { readonly kind: 'notice'; readonly text: string }
  | { readonly kind: 'none' };

export function subscriptionActions(subscription: MemberSubscription): SubscriptionActions {
  if (subscription.cancelAtPeriodEnd) return { kind: 'reactivate', until: longDate(subscription.currentPeriodEnd) };
  if (subscription.status === 'Active') return { kind: 'manage' };
  if (subscription.status === 'PastDue') return { kind: 'notice', text: 'Payment past due' };
  if (subscription.status === 'Canceled') return { kind: 'notice', text: 'Canceled' };
  return { kind: 'none' };
}

/** The load failure's text: the status when known, then the best reason there is. */
export function subscriptionsLoadFailure(error: unknown): string {
  const status = error instanceof HttpErrorResponse && error.status ? ` (${error.status})` : '';
  const failure = error as { error?: ErrorBody; message?: unknown } | null;
  const body = typeof failure === 'object' ? failure?.error : null;
  const own = typeof failure === 'object' && typeof failure?.message === 'string' ? failure.message : '';
  const reason = (typeof body === 'object' && body?.message) || own || 'Unknown error';
  return `Failed to load subscriptions${status}: ${reason}`;
}

/** A plan of the change list, as its button shows it. */
export interface PlanChoice {
  readonly plan: AvailablePlan;
  readonly current: boolean;
  /** "Upgrade", "Downgrade", or empty for the same monthly price. */
  readonly direction: string;
  readonly price: string;
}

export function planChoices(plans: readonly AvailablePlan[], interval: BillingInterval): PlanChoice[] {
  const current = plans.find((plan) => plan.isCurrent);
  return plans.map((plan) => {
    const price = planPriceText({ isFree: false, ...plan }, interval, 'change');
    let direction = '';
    if (current && !plan.isCurrent && plan.priceMonthly !== current.priceMonthly) {
      direction = plan.priceMonthly > current.priceMonthly ? 'Upgrade' : 'Downgrade';
    }
    return { plan, current: !!plan.isCurrent, direction, price: price.amount + price.period };
  });
}

/** The "Monthly" / "Yearly" switch appears when any plan has a yearly price. */
export function offersYearlyChoice(plans: readonly AvailablePlan[]): boolean {
  return plans.some((plan) => (plan.priceYearly ?? 0) > 0);
}
