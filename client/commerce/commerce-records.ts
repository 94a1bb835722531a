import { ApiResult } from '../api/records/api-result';
import { BillingInterval } from './plans/price-text';
import { Delivered } from './shop/delivery';

/** One of the user's subscriptions. */
export interface MemberSubscription {
  readonly id: string;
  readonly communityId?: string | null;
  readonly communityName: string;
  readonly communityIconUrl?: string | null;
  readonly planId?: string | null;
  readonly planName?: string | null;
  /** "Active", "PastDue", "Canceled" or another text. */
  readonly status: string;
  readonly cancelAtPeriodEnd?: boolean;
  readonly isTrialing?: boolean;
  readonly trialEnd?: string | null;
  readonly amount: number;
  readonly billingInterval?: string | null;
  readonly currentPeriodEnd?: string | null;
  readonly createdAt?: string | null;
}

export interface SubscriptionsAnswer extends ApiResult {
  readonly subscriptions?: readonly MemberSubscription[];
}

export interface SubscriptionAnswer extends ApiResult {
  readonly subscription?: MemberSubscription | null;
}

/** A plan a subscription can move to. */
export interface PlanOption {
  readonly id: string;
  readonly name: string;
  readonly priceMonthly: number;
  readonly priceYearly?: number | null;
  readonly isCurrent?: boolean;
}

export interface PlanOptionsAnswer extends ApiResult {
  readonly plans?: readonly PlanOption[];
}

export interface PlanChange {
  readonly newBillingPlanId: string;
  readonly billingInterval: BillingInterval;
}

/** A one-time purchase of the user's. */
export interface Purchase extends Delivered {
  readonly id: string;
  readonly communityName: string;
  readonly communityIconUrl?: string | null;
  readonly productTitle: string;
  /** "Refunded" or another text. */
  readonly status: string;
  readonly amount: number;
  readonly purchasedAt?: string | null;
}

export interface PurchasesAnswer extends ApiResult {
  readonly purchases?: readonly Purchase[];
}

export interface PlanCheckout {
  readonly billingPlanId: string;
  readonly billingInterval: BillingInterval;
  readonly referralCode?: string;
}

export interface ReferralLinkAnswer extends ApiResult {
  readonly referralLink?: string | null;
  readonly referralCode?: string | null;
}

/** A member's own referral figures, money in dollars. */
export interface AffiliateStats {
  readonly referralCount: number;
  readonly conversionCount: number;
  readonly availableEarnings: number;
  readonly totalEarnings: number;
}

export interface AffiliateStatsAnswer extends ApiResult {
  readonly stats?: AffiliateStats | null;
}

/** A commission earned on a referred member's payment. */
export interface Commission {
  readonly id: string;
  readonly earnedAt?: string | null;
  readonly referredMemberName: string;
  readonly paymentAmount: number;
  readonly commissionPercent: number;
  readonly commissionAmount: number;
  readonly status: string;
}

export interface CommissionsAnswer extends ApiResult {
  readonly commissions?: readonly Commission[];
}
