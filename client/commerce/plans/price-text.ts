import { BillingPlan } from '../../api/records/billing-plan';
import { BillingInterval } from '../../api/records/commerce';

export type { BillingInterval };

/** The places that show a plan's price; each has its own free text, cents and period forms. */
export type PriceSurface = 'tab' | 'widget' | 'upgrade' | 'landing' | 'landingSide' | 'change';

interface PriceForm {
  /** What a free plan, or a price of 0, reads. */
  readonly free: string;
  /** "$9" instead of "$9.00". */
  readonly dropZeroCents: boolean;
  readonly month: string;
  readonly year: string;
}

// Every surface names the period it charges for: a yearly amount is never put next to a
// monthly period, which would make a year's price look like a month's.
const FORMS: Record<PriceSurface, PriceForm> = {
  tab: { free: '$0', dropZeroCents: false, month: '/month', year: '/year' },
  widget: { free: '$0', dropZeroCents: true, month: '/mo', year: '/yr' },
  upgrade: { free: 'Free', dropZeroCents: true, month: '/month', year: '/year' },
  landing: { free: '$0', dropZeroCents: false, month: '/mo', year: '/yr' },
  landingSide: { free: 'Free', dropZeroCents: false, month: '/mo', year: '/yr' },
  change: { free: '$0', dropZeroCents: true, month: '/mo', year: '/yr' },
};

/** "$" and the amount with two decimals; with `dropZeroCents`, whole amounts lose their ".00". */
export function money(amount: number | null | undefined, dropZeroCents = true): string {
  const text = (Number.isFinite(amount) ? (amount as number) : 0).toFixed(2);
  return `$${dropZeroCents ? text.replace(/\.00$/, '') : text}`;
}

/** What a plan needs for its price to be shown. */
export type PricedPlan = Pick<BillingPlan, 'isFree' | 'priceMonthly' | 'priceYearly'>;

/** A paid plan with a yearly price offers the "Monthly" / "Yearly" choice; others bill monthly. */
export function offersYearly(plan: PricedPlan): boolean {
  return !plan.isFree && (plan.priceYearly ?? 0) > 0;
}

/** The interval a card really charges: its choice, unless the plan has no yearly price. */
export function chargedInterval(plan: PricedPlan, chosen: BillingInterval): BillingInterval {
  return chosen === 'year' && offersYearly(plan) ? 'year' : 'month';
}

/** The amount a card shows for its interval. */
export function shownPrice(plan: PricedPlan, chosen: BillingInterval): number {
  return chargedInterval(plan, chosen) === 'year' ? (plan.priceYearly as number) : plan.priceMonthly;
}

/** A plan's price as a surface shows it: the amount and its period (none for free plans). */
export interface PriceText {
  readonly amount: string;
  readonly period: string;
}

export function planPriceText(plan: PricedPlan, chosen: BillingInterval, surface: PriceSurface): PriceText {
  const form = FORMS[surface];
  const price = shownPrice(plan, chosen);
  if (plan.isFree || !(price > 0)) return { amount: form.free, period: '' };
  const interval = chargedInterval(plan, chosen);
  return { amount: money(price, form.dropZeroCents), period: interval === 'year' ? form.year : form.month };
}

/** The trial line of a card, e.g. "14-day free trial". */
export function trialLine(days: number): string {
  return `${days}-day free trial`;
}
