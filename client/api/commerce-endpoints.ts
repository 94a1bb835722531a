import { Observable } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import {
  AvailablePlansResult,
  CheckoutSessionResult,
  ContentCheckoutRequest,
  MyPurchasesResult,
  MySubscriptionsResult,
  OnboardingResult,
  PaymentAccountStatusResult,
  PaymentStatsResult,
  PaymentSubscriptionsResult,
  PlanCheckoutRequest,
  SubscriptionPlanChange,
  SubscriptionResult,
} from './records/commerce';

function mySubscriptionPath(subscriptionId: string, action: string): string {
  return apiPath`/stripe/my-subscriptions/${id(subscriptionId, 'subscriptionId')}/${action}`;
}

/** The payment account, checkout of plans, products and content, and the member's own subscriptions. */
export function CommerceEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class CommerceFamily extends Base {
    /** The community's payment account. */
    getStripeConnectStatus(communityId: string): Observable<PaymentAccountStatusResult> {
      return this.client.get(() => apiPath`/stripe/connect/status/${id(communityId, 'communityId')}`);
    }

    /** Asks for the payment provider's onboarding address. */
    startStripeOnboarding(communityId: string): Observable<OnboardingResult> {
      return this.client.post(() => apiPath`/stripe/connect/onboarding/${id(communityId, 'communityId')}`, {});
    }

    /** Starts the checkout of a plan; a blank referral code is left out. */
    createCheckoutSession(communityId: string, body: PlanCheckoutRequest): Observable<CheckoutSessionResult> {
      const { referralCode, ...plan } = body;
      return this.client.post(
        () => apiPath`/stripe/checkout/${id(communityId, 'communityId')}`,
        referralCode?.trim() ? { ...plan, referralCode } : plan,
      );
    }

    /** Starts the checkout of a digital product. */
    createProductCheckoutSession(communityId: string, productId: string): Observable<CheckoutSessionResult> {
      return this.client.post(() => apiPath`/stripe/checkout/${id(communityId, 'communityId')}/product`, {
        productId,
      });
    }

    /** Starts the checkout of one piece of content. */
    createContentCheckoutSession(communityId: string, body: ContentCheckoutRequest): Observable<CheckoutSessionResult> {
      return this.client.post(() => apiPath`/stripe/checkout/${id(communityId, 'communityId')}/content`, {
        contentType: body.contentType,
        contentId: body.contentId,
      });
    }

    /** The community's revenue figures. */
    getPaymentStats(communityId: string): Observable<PaymentStatsResult> {
      return this.client.get(() => apiPath`/stripe/payments/${id(communityId, 'communityId')}/stats`);
    }

    /** One page of the community's subscriptions; both numbers are always sent. */
    getPaymentSubscriptions(communityId: string, page = 1, pageSize = 10): Observable<PaymentSubscriptionsResult> {
      return this.client.get(() => apiPath`/stripe/payments/${id(communityId, 'communityId')}/subscriptions`, {
        params: queryParams([
          ['page', page],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** The signed-in user's subscriptions. */
    getMySubscriptions(): Observable<MySubscriptionsResult> {
      return this.client.get(() => '/stripe/my-subscriptions');
    }

    /** Lets a subscription end with its current period. */
    cancelMySubscription(subscriptionId: string): Observable<SubscriptionResult> {
      return this.client.post(() => mySubscriptionPath(subscriptionId, 'cancel'), {});
    }

    /** Keeps a subscription that was set to end. */
    reactivateMySubscription(subscriptionId: string): Observable<SubscriptionResult> {
      return this.client.post(() => mySubscriptionPath(subscriptionId, 'reactivate'), {});
    }

    /** Moves a subscription to another plan of its community. */
    updateSubscriptionPlan(subscriptionId: string, body: SubscriptionPlanChange): Observable<SubscriptionResult> {
      return this.client.post(() => mySubscriptionPath(subscriptionId, 'update-plan'), {
        newBillingPlanId: body.newBillingPlanId,
        billingInterval: body.billingInterval,
      });
    }

    /** The plans a subscription may change to. */
    getAvailablePlansForSubscription(subscriptionId: string): Observable<AvailablePlansResult> {
      return this.client.get(() => mySubscriptionPath(subscriptionId, 'available-plans'));
    }

    /** The signed-in user's one-time purchases. */
    getMyPurchases(): Observable<MyPurchasesResult> {
      return this.client.get(() => '/stripe/my-purchases');
    }
  }
  return CommerceFamily;
}
