import { Injectable, inject } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiClient } from '../api/api-client';
import { apiPath, id } from '../api/api-path';
import { CheckoutAnswer } from './checkout/checkout-starter';
import { ApiResult } from '../api/records/api-result';
import {
  AffiliateStatsAnswer,
  CommissionsAnswer,
  PlanChange,
  PlanCheckout,
  PlanOptionsAnswer,
  PurchasesAnswer,
  ReferralLinkAnswer,
  SubscriptionAnswer,
  SubscriptionsAnswer,
} from './commerce-records';

/** The commerce requests the member's pages send. */
@Injectable({ providedIn: 'root' })
export class CommerceCalls {
  private readonly client = inject(ApiClient);

  createCheckoutSession(communityId: string, body: PlanCheckout): Observable<CheckoutAnswer> {
    return this.client.post(() => apiPath`/stripe/checkout/${id(communityId, 'communityId')}`, body);
  }

  createProductCheckoutSession(communityId: string, productId: string): Observable<CheckoutAnswer> {
    return this.client.post(() => apiPath`/stripe/checkout/${id(communityId, 'communityId')}/product`, { productId });
  }

  createContentCheckoutSession(
    communityId: string,
    contentType: string | number,
    contentId: string,
  ): Observable<CheckoutAnswer> {
    return this.client.post(() => apiPath`/stripe/checkout/${id(communityId, 'communityId')}/content`, {
      contentType,
      contentId,
    });
  }

  getMySubscriptions(): Observable<SubscriptionsAnswer> {
    return this.client.get(() => '/stripe/my-subscriptions');
  }

  cancelMySubscription(subscriptionId: string): Observable<SubscriptionAnswer> {
    return this.client.post(() => apiPath`/stripe/my-subscriptions/${id(subscriptionId, 'subscriptionId')}/cancel`, {});
  }

  reactivateMySubscription(subscriptionId: string): Observable<SubscriptionAnswer> {
    return this.client.post(
      () => apiPath`/stripe/my-subscriptions/${id(subscriptionId, 'subscriptionId')}/reactivate`,
      {},
    );
  }

  getAvailablePlansForSubscription(subscriptionId: string): Observable<PlanOptionsAnswer> {
    return this.client.get(
      () => apiPath`/stripe/my-subscriptions/${id(subscriptionId, 'subscriptionId')}/available-plans`,
    );
  }

  updateSubscriptionPlan(subscriptionId: string, body: PlanChange): Observable<SubscriptionAnswer> {
    return this.client.post(
      () => apiPath`/stripe/my-subscriptions/${id(subscriptionId, 'subscriptionId')}/update-plan`,
      body,
    );
  }

  getMyPurchases(): Observable<PurchasesAnswer> {
    return this.client.get(() => '/stripe/my-purchases');
  }

  getMyReferralLink(communityId: string): Observable<ReferralLinkAnswer> {
    return this.client.get(() => apiPath`/affiliate/${id(communityId, 'communityId')}/my-link`);
  }

  getMyAffiliateStats(communityId: string): Observable<AffiliateStatsAnswer> {
    return this.client.get(() => apiPath`/affiliate/${id(communityId, 'communityId')}/my-stats`);
  }

  getMyCommissions(communityId: string): Observable<CommissionsAnswer> {
    return this.client.get(() => apiPath`/affiliate/${id(communityId, 'communityId')}/my-commissions`);
  }

  requestAffiliatePayout(communityId: string, amount: number): Observable<ApiResult> {
    return this.client.post(() => apiPath`/affiliate/${id(communityId, 'communityId')}/request-payout`, { amount });
  }
}
