import { ApiResult } from './api-result';

/** A paid or free plan members can subscribe to. */
export interface BillingPlan {
  /** Plan id. */
  readonly id: string;
  /** Name shown to members. */
  readonly name: string;
  /** Short description. */
  readonly description?: string | null;
  /** A plan without a price; it opens nothing that is limited to plans. */
  readonly isFree: boolean;
  /** Monthly price in the community's currency. */
  readonly priceMonthly: number;
  /** Yearly price, when the plan has one. */
  readonly priceYearly?: number | null;
  /** What the plan includes, one line each. */
  readonly features?: readonly string[];
  /** Badge shown next to subscribers' names. */
  readonly badgeLabel?: string | null;
  /** Free days before the first charge. */
  readonly trialDays?: number;
  /** The plan can still be chosen. */
  readonly isActive?: boolean;
  /** Position among the community's plans. */
  readonly sortOrder?: number;
  /** Members subscribed to it. */
  readonly subscriberCount?: number;
}

/** Answer of a community's plans. */
export interface BillingPlansResult extends ApiResult {
  /** The plans in display order. */
  readonly plans?: readonly BillingPlan[];
}
