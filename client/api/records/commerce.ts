import { ApiResult, NumberedPage } from './api-result';

/** How often a plan is billed. */
export type BillingInterval = 'month' | 'year';

/** Body of `createBillingPlan` and `updateBillingPlan`. */
export interface BillingPlanWriteRequest {
  readonly name: string;
  readonly description?: string;
  /** 0 for a free plan. */
  readonly priceMonthly: number;
  /** Left out for free plans and when there is no yearly price. */
  readonly priceYearly?: number;
  /** Sent on creation only; an existing plan keeps its kind. */
  readonly isFree?: boolean;
  readonly isActive: boolean;
  readonly sortOrder: number;
  readonly trialDays: number;
  readonly features: readonly string[];
  readonly badgeLabel?: string;
}

/** One item a plan unlocks. */
export interface PlanContentItem {
  readonly id: string;
  readonly title?: string;
  readonly isFree?: boolean;
}

/** Answer of `getPlanContent`: what the plan unlocks, by kind. */
export interface PlanContentResult extends ApiResult {
  readonly posts?: readonly PlanContentItem[];
  readonly courses?: readonly PlanContentItem[];
  readonly fileFolders?: readonly PlanContentItem[];
  readonly chatRooms?: readonly PlanContentItem[];
  readonly events?: readonly PlanContentItem[];
}

/** Body of `setPlanContent`; all five lists are always sent. */
export interface PlanContentRequest {
  readonly postIds: readonly string[];
  readonly courseIds: readonly string[];
  readonly fileFolderIds: readonly string[];
  readonly chatRoomIds: readonly string[];
  readonly eventIds: readonly string[];
}

/** Who may open one piece of content, as `getContentAccess` answers and `setContentAccess` sends. */
export interface ContentAccessSettings {
  readonly isFree: boolean;
  readonly planIds: readonly string[];
  readonly oneTimePurchasePrice?: number | null;
}

/** Body of `createCheckoutSession`. */
export interface PlanCheckoutRequest {
  readonly billingPlanId: string;
  readonly billingInterval: BillingInterval;
  /** From the landing page; left out when there is none. */
  readonly referralCode?: string;
}

/** Body of `createContentCheckoutSession`: the purchasable item's values. */
export interface ContentCheckoutRequest {
  /** The item's `contentTypeValue`. */
  readonly contentType: string;
  readonly contentId: string;
}

/** Answer of every checkout start: the address of the provider's checkout page. */
export interface CheckoutSessionResult extends ApiResult {
  readonly checkoutUrl?: string | null;
}

/** Answer of `startStripeOnboarding`. */
export interface OnboardingResult extends ApiResult {
  readonly onboardingUrl?: string | null;
}

/** The community's payment account. */
export interface PaymentAccountStatus {
  readonly isConnected: boolean;
  readonly onboardingComplete: boolean;
  readonly chargesEnabled: boolean;
  readonly payoutsEnabled: boolean;
  readonly accountId?: string | null;
}

/** Answer of `getStripeConnectStatus`. */
export interface PaymentAccountStatusResult extends ApiResult {
  readonly status?: PaymentAccountStatus;
}

/** Revenue figures of a community, in dollars. */
export interface PaymentStats {
  readonly totalRevenue: number;
  readonly revenueThisMonth: number;
  readonly mrrEstimate: number;
  readonly activeSubscriptions: number;
}

/** Answer of `getPaymentStats`. */
export interface PaymentStatsResult extends ApiResult {
  readonly stats?: PaymentStats;
}

/** A subscription of the owner's list. */
export interface CommunitySubscription {
  readonly id: string;
  readonly userId: string;
  readonly memberName: string;
  readonly memberEmail?: string | null;
  readonly planName?: string | null;
  readonly status: string;
  readonly isTrialing?: boolean;
  readonly cancelAtPeriodEnd: boolean;
  readonly amount: number;
  readonly billingInterval: BillingInterval;
  readonly currentPeriodEnd?: string | null;
  readonly createdAt: string;
}

/** Answer of `getPaymentSubscriptions`. */
export interface PaymentSubscriptionsResult extends ApiResult, NumberedPage {
  readonly subscriptions?: readonly CommunitySubscription[];
}

/** One of the signed-in user's subscriptions. */
export interface MemberSubscription {
  readonly id: string;
  readonly communityId?: string;
  readonly communityName: string;
  readonly communityIconUrl?: string | null;
  readonly planName?: string | null;
  /** "Active", "PastDue", "Canceled" or another text. */
  readonly status: string;
  readonly cancelAtPeriodEnd: boolean;
  readonly isTrialing: boolean;
  readonly trialEnd?: string | null;
  /** Dollars per interval. */
  readonly amount: number;
  readonly billingInterval: BillingInterval;
  readonly currentPeriodEnd?: string | null;
  readonly createdAt: string;
}

/** Answer of `getMySubscriptions`. */
export interface MySubscriptionsResult extends ApiResult {
  readonly subscriptions?: readonly MemberSubscription[];
}

/** Answer of the cancel, reactivate and change-plan operations. */
export interface SubscriptionResult extends ApiResult {
  readonly subscription?: MemberSubscription;
}

/** Body of `updateSubscriptionPlan`. */
export interface SubscriptionPlanChange {
  readonly newBillingPlanId: string;
  readonly billingInterval: BillingInterval;
}

/** A plan offered for a change of subscription. */
export interface AvailablePlan {
  readonly id: string;
  readonly name: string;
  readonly priceMonthly: number;
  readonly priceYearly?: number | null;
  readonly isCurrent: boolean;
}

/** Answer of `getAvailablePlansForSubscription`. */
export interface AvailablePlansResult extends ApiResult {
  readonly plans?: readonly AvailablePlan[];
}

/** How a product reaches its buyer: 0 a downloadable file, 1 an external link. */
export type DeliveryType = 0 | 1;

/** One of the signed-in user's one-time purchases. */
export interface Purchase {
  readonly id: string;
  readonly communityId?: string;
  readonly communityName: string;
  readonly communityIconUrl?: string | null;
  readonly productTitle: string;
  /** "Refunded" or another text. */
  readonly status: string;
  readonly amount: number;
  readonly purchasedAt: string;
  /** Set for products; content bought once has none. */
  readonly deliveryType?: DeliveryType | null;
  readonly downloadUrl?: string | null;
  readonly externalUrl?: string | null;
}

/** Answer of `getMyPurchases`. */
export interface MyPurchasesResult extends ApiResult {
  readonly purchases?: readonly Purchase[];
}

/** What every view of a digital product carries. */
interface DigitalProductBase {
  readonly id: string;
  readonly title: string;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  readonly price: number;
  readonly isFree: boolean;
  readonly deliveryType: DeliveryType;
  readonly downloadUrl?: string | null;
  readonly externalUrl?: string | null;
}

/**
 * A digital product as the community home's shop shows it to the viewer; the download and link
 * addresses are present only for buyers, and for everyone when the product is free.
 */
export interface DigitalProduct extends DigitalProductBase {
  readonly isPurchased: boolean;
}

/** A piece of content the shop sells once. */
export interface ShopContentItem {
  /** The display name of its kind, used as the group heading. */
  readonly contentType: string;
  /** The kind as checkout takes it. */
  readonly contentTypeValue: string;
  readonly contentId: string;
  readonly title: string;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  readonly price: number;
  readonly isPurchased: boolean;
}

/** A digital product as its administrators edit it. */
export interface StoredDigitalProduct extends DigitalProductBase {
  /** 0 draft, 1 on sale, 2 archived. */
  readonly status: number;
  readonly createdAt?: string;
  readonly updatedAt?: string;
}

/** Body of `createDigitalProduct` and `updateDigitalProduct`. */
export interface DigitalProductWriteRequest {
  readonly title: string;
  readonly description?: string;
  /** 0 when free. */
  readonly price: number;
  readonly deliveryType: DeliveryType;
  /** Only for link delivery, then required; https only. */
  readonly externalUrl?: string;
  readonly isFree: boolean;
  readonly status: number;
}

/** Query of `getDigitalProducts`; every member is optional. */
export interface DigitalProductQuery {
  readonly search?: string;
  readonly page?: number;
  readonly pageSize?: number;
}

/** Answer of `getDigitalProducts`. */
export interface DigitalProductsResult extends ApiResult, NumberedPage {
  readonly products?: readonly StoredDigitalProduct[];
}

/** Answer of one product's read, creation and uploads. */
export interface DigitalProductResult extends ApiResult {
  readonly product?: StoredDigitalProduct;
}

/** A community's referral programme. */
export interface AffiliateSettings {
  readonly affiliateEnabled: boolean;
  readonly commissionPercent: number;
  /** Days a stored referral stays valid. */
  readonly cookieDurationDays: number;
  readonly recurringCommissions: boolean;
}

/** Answer of `getAffiliateSettings`. */
export interface AffiliateSettingsResult extends ApiResult {
  readonly settings?: AffiliateSettings;
}

/** The programme's totals for its administrators. */
export interface AffiliateOverview {
  readonly totalAffiliates: number;
  readonly totalReferrals: number;
  readonly totalCommissions: number;
  readonly pendingPayouts: number;
}

/** Answer of `getAffiliateOverview`. */
export interface AffiliateOverviewResult extends ApiResult {
  readonly overview?: AffiliateOverview;
}

/** One member taking part in the programme. */
export interface Affiliate {
  readonly userId: string;
  readonly name: string;
  readonly referralCode: string;
  readonly referralCount: number;
  readonly conversionCount: number;
  readonly totalEarnings: number;
}

/** Answer of `getAffiliates`. */
export interface AffiliatesResult extends ApiResult {
  readonly affiliates?: readonly Affiliate[];
}

/** A payout an affiliate asked for. */
export interface AffiliatePayout {
  readonly id: string;
  readonly userId: string;
  readonly memberName: string;
  readonly amount: number;
  /** "pending", "approved" or "rejected". */
  readonly status: string;
  readonly notes?: string | null;
  readonly requestedAt: string;
  readonly processedAt?: string | null;
}

/** Answer of `getAffiliatePayouts`. */
export interface AffiliatePayoutsResult extends ApiResult {
  readonly payouts?: readonly AffiliatePayout[];
}

/** Body of `processAffiliatePayout`. */
export interface PayoutDecision {
  readonly approve: boolean;
  readonly notes?: string;
}

/** Answer of `getMyReferralLink`. */
export interface ReferralLinkResult extends ApiResult {
  /** The full address to share. */
  readonly referralLink?: string | null;
  readonly referralCode?: string | null;
}

/** A member's own referral figures. */
export interface AffiliateStats {
  readonly referralCount: number;
  readonly conversionCount: number;
  readonly availableEarnings: number;
  readonly totalEarnings: number;
}

/** Answer of `getMyAffiliateStats`. */
export interface AffiliateStatsResult extends ApiResult {
  readonly stats?: AffiliateStats;
}

/** A commission earned on a referred member's payment. */
export interface Commission {
  readonly id: string;
  readonly earnedAt?: string | null;
  readonly referredMemberName: string;
  readonly paymentAmount: number;
  readonly commissionPercent: number;
  readonly commissionAmount: number;
  /** "pending", "available", "approved", "paid", "rejected", "voided", in any case. */
  readonly status: string;
}

/** Answer of `getMyCommissions`. */
export interface CommissionsResult extends ApiResult {
  readonly commissions?: readonly Commission[];
}

/** Answer of the platform configuration read. */
export interface PlatformConfigResult extends ApiResult {
  readonly platformFeePercent?: number;
}
