import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Observable } from 'rxjs';
import { ApiService } from './api-service';
import { InvalidPathValueError } from './api-path';
import { TEST_API_URL, provideTestApi } from './testing/test-api';

const C = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const S = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';
const P = '0b1c2d3e-4f50-4617-8a9b-acbdcedfe0f1';

const PLAN = {
  name: 'Gold',
  priceMonthly: 15,
  isActive: true,
  sortOrder: 3,
  trialDays: 7,
  features: ['Courses'],
};
const PRODUCT = {
  title: 'Guide',
  price: 9,
  deliveryType: 1 as const,
  externalUrl: 'https://x.test',
  isFree: false,
  status: 1,
};
const NO_CONTENT = { postIds: [], courseIds: [], fileFolderIds: [], chatRoomIds: [], eventIds: [] };

function setUp() {
  TestBed.configureTestingModule({ providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi()] });
  return { api: TestBed.inject(ApiService), backend: TestBed.inject(HttpTestingController) };
}

const file = new Blob(['x'], { type: 'application/pdf' });

describe('commerce endpoints', () => {
  it.each<[string, (api: ApiService) => Observable<unknown>, string, string, unknown]>([
    ['getBillingPlans', (a) => a.getBillingPlans(C), 'GET', `/community/${C}/billing-plans`, null],
    ['createBillingPlan', (a) => a.createBillingPlan(C, PLAN), 'POST', `/community/${C}/billing-plans`, PLAN],
    [
      'updateBillingPlan with a named plan',
      (a) => a.updateBillingPlan(C, 'demo-plan-supporter', PLAN),
      'PUT',
      `/community/${C}/billing-plans/demo-plan-supporter`,
      PLAN,
    ],
    ['deleteBillingPlan', (a) => a.deleteBillingPlan(C, P), 'DELETE', `/community/${C}/billing-plans/${P}`, null],
    [
      'reorderBillingPlans',
      (a) => a.reorderBillingPlans(C, [P, S]),
      'PUT',
      `/community/${C}/billing-plans/reorder`,
      { planIds: [P, S] },
    ],
    [
      'getContentAccess',
      (a) => a.getContentAccess(C, 'post', P),
      'GET',
      `/community/${C}/content-access/post/${P}`,
      null,
    ],
    [
      'setContentAccess',
      (a) => a.setContentAccess(C, 'post', P, { isFree: false, planIds: [S] }),
      'PUT',
      `/community/${C}/content-access/post/${P}`,
      { isFree: false, planIds: [S] },
    ],
    ['getPlanContent', (a) => a.getPlanContent(C, P), 'GET', `/community/${C}/content-access/plans/${P}/content`, null],
    [
      'setPlanContent with nothing chosen sends five empty lists',
      (a) => a.setPlanContent(C, P, NO_CONTENT),
      'PUT',
      `/community/${C}/content-access/plans/${P}/content`,
      NO_CONTENT,
    ],
    ['getStripeConnectStatus', (a) => a.getStripeConnectStatus(C), 'GET', `/stripe/connect/status/${C}`, null],
    ['startStripeOnboarding', (a) => a.startStripeOnboarding(C), 'POST', `/stripe/connect/onboarding/${C}`, {}],
    [
      'createCheckoutSession with a referral code',
      (a) => a.createCheckoutSession(C, { billingPlanId: P, billingInterval: 'year', referralCode: 'r1' }),
      'POST',
      `/stripe/checkout/${C}`,
      { billingPlanId: P, billingInterval: 'year', referralCode: 'r1' },
    ],
    [
      'createCheckoutSession leaves out a blank referral code',
      (a) => a.createCheckoutSession(C, { billingPlanId: P, billingInterval: 'month', referralCode: ' ' }),
      'POST',
      `/stripe/checkout/${C}`,
      { billingPlanId: P, billingInterval: 'month' },
    ],
    [
      'createProductCheckoutSession',
      (a) => a.createProductCheckoutSession(C, P),
      'POST',
      `/stripe/checkout/${C}/product`,
      { productId: P },
    ],
    [
      'createContentCheckoutSession',
      (a) => a.createContentCheckoutSession(C, { contentType: 'post', contentId: P }),
      'POST',
      `/stripe/checkout/${C}/content`,
      { contentType: 'post', contentId: P },
    ],
    ['getPaymentStats', (a) => a.getPaymentStats(C), 'GET', `/stripe/payments/${C}/stats`, null],
    [
      'getPaymentSubscriptions sends both numbers by default',
      (a) => a.getPaymentSubscriptions(C),
      'GET',
      `/stripe/payments/${C}/subscriptions?page=1&pageSize=10`,
      null,
    ],
    ['getMySubscriptions', (a) => a.getMySubscriptions(), 'GET', '/stripe/my-subscriptions', null],
    ['cancelMySubscription', (a) => a.cancelMySubscription(S), 'POST', `/stripe/my-subscriptions/${S}/cancel`, {}],
    [
      'reactivateMySubscription',
      (a) => a.reactivateMySubscription(S),
      'POST',
      `/stripe/my-subscriptions/${S}/reactivate`,
      {},
    ],
    [
      'updateSubscriptionPlan',
      (a) => a.updateSubscriptionPlan(S, { newBillingPlanId: P, billingInterval: 'month' }),
      'POST',
      `/stripe/my-subscriptions/${S}/update-plan`,
      { newBillingPlanId: P, billingInterval: 'month' },
    ],
    [
      'getAvailablePlansForSubscription',
      (a) => a.getAvailablePlansForSubscription(S),
      'GET',
      `/stripe/my-subscriptions/${S}/available-plans`,
      null,
    ],
    ['getMyPurchases', (a) => a.getMyPurchases(), 'GET', '/stripe/my-purchases', null],
    [
      'getDigitalProducts without a query',
      (a) => a.getDigitalProducts(C),
      'GET',
      `/community/${C}/digital-products`,
      null,
    ],
    [
      'getDigitalProducts with an encoded search',
      (a) => a.getDigitalProducts(C, { search: ' a&b ', page: 2, pageSize: 25 }),
      'GET',
      `/community/${C}/digital-products?search=a%26b&page=2&pageSize=25`,
      null,
    ],
    ['getDigitalProduct', (a) => a.getDigitalProduct(C, P), 'GET', `/community/${C}/digital-products/${P}`, null],
    [
      'createDigitalProduct',
      (a) => a.createDigitalProduct(C, PRODUCT),
      'POST',
      `/community/${C}/digital-products`,
      PRODUCT,
    ],
    [
      'updateDigitalProduct',
      (a) => a.updateDigitalProduct(C, P, PRODUCT),
      'PUT',
      `/community/${C}/digital-products/${P}`,
      PRODUCT,
    ],
    [
      'deleteDigitalProduct',
      (a) => a.deleteDigitalProduct(C, P),
      'DELETE',
      `/community/${C}/digital-products/${P}`,
      null,
    ],
    ['getAffiliateSettings', (a) => a.getAffiliateSettings(C), 'GET', `/affiliate/${C}/settings`, null],
    [
      'updateAffiliateSettings',
      (a) =>
        a.updateAffiliateSettings(C, {
          affiliateEnabled: true,
          commissionPercent: 20,
          cookieDurationDays: 30,
          recurringCommissions: false,
        }),
      'PUT',
      `/affiliate/${C}/settings`,
      { affiliateEnabled: true, commissionPercent: 20, cookieDurationDays: 30, recurringCommissions: false },
    ],
    ['getAffiliateOverview', (a) => a.getAffiliateOverview(C), 'GET', `/affiliate/${C}/overview`, null],
    ['getAffiliates', (a) => a.getAffiliates(C), 'GET', `/affiliate/${C}/affiliates`, null],
    ['getAffiliatePayouts', (a) => a.getAffiliatePayouts(C), 'GET', `/affiliate/${C}/payouts`, null],
    [
      'processAffiliatePayout with notes',
      (a) => a.processAffiliatePayout(C, P, { approve: false, notes: 'Too early' }),
      'POST',
      `/affiliate/${C}/payouts/${P}/process`,
      { approve: false, notes: 'Too early' },
    ],
    [
      'processAffiliatePayout leaves out blank notes',
      (a) => a.processAffiliatePayout(C, P, { approve: true, notes: '' }),
      'POST',
      `/affiliate/${C}/payouts/${P}/process`,
      { approve: true },
    ],
    ['getMyReferralLink', (a) => a.getMyReferralLink(C), 'GET', `/affiliate/${C}/my-link`, null],
    ['getMyAffiliateStats', (a) => a.getMyAffiliateStats(C), 'GET', `/affiliate/${C}/my-stats`, null],
    ['getMyCommissions', (a) => a.getMyCommissions(C), 'GET', `/affiliate/${C}/my-commissions`, null],
    [
      'requestAffiliatePayout',
      (a) => a.requestAffiliatePayout(C, 12.5),
      'POST',
      `/affiliate/${C}/request-payout`,
      { amount: 12.5 },
    ],
  ])('%s', (_case, send, method, path, body) => {
    const { api, backend } = setUp();
    send(api).subscribe();
    const request = backend.expectOne((r) => r.urlWithParams === TEST_API_URL + path);
    expect(request.request.method).toBe(method);
    expect(request.request.body).toEqual(body);
    backend.verify();
  });

  it.each<[string, (api: ApiService) => Observable<unknown>, string]>([
    ['uploadProductFile', (a) => a.uploadProductFile(C, P, file), 'upload-file'],
    ['uploadProductThumbnail', (a) => a.uploadProductThumbnail(C, P, file), 'upload-thumbnail'],
  ])('%s sends the file as the part "file"', (_case, send, last) => {
    const { api, backend } = setUp();
    send(api).subscribe();
    const request = backend.expectOne(`${TEST_API_URL}/community/${C}/digital-products/${P}/${last}`);
    expect(request.request.method).toBe('POST');
    expect((request.request.body as FormData).get('file')).toBeInstanceOf(Blob);
  });

  it.each<[string, (api: ApiService) => Observable<unknown>]>([
    ['a path trick in a subscription id', (a) => a.cancelMySubscription(`${S}/../../my-purchases`)],
    ['a product id that is no id', (a) => a.getDigitalProduct(C, 'guide')],
    ['a payout id that is no id', (a) => a.processAffiliatePayout(C, 'latest', { approve: true })],
    ['a plan id of ".."', (a) => a.deleteBillingPlan(C, '..')],
    ['a community slug where an id belongs', (a) => a.createCheckoutSession('my-club', PLAN as never)],
  ])('fails at once and sends nothing for %s', (_case, send) => {
    const { api, backend } = setUp();
    let failure: unknown;
    send(api).subscribe({ error: (error: unknown) => (failure = error) });
    expect(failure).toBeInstanceOf(InvalidPathValueError);
    backend.verify();
  });
});
