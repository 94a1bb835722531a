import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { CommerceHome } from '../commerce-home';
import { MembershipTab } from './membership-tab';
import { MembershipWidget } from './membership-widget';

const C = '11111111-1111-4111-8111-111111111111';
const SUB = '22222222-2222-4222-8222-222222222222';
const API = settings.apiUrl;
const PLANS = [
  { id: 'free', name: 'Free', isFree: true, priceMonthly: 0 },
  { id: 'basic', name: 'Basic', isFree: false, priceMonthly: 10, priceYearly: 100, badgeLabel: 'Most Popular' },
  { id: 'pro', name: 'Pro', isFree: false, priceMonthly: 25, trialDays: 14, features: ['Everything'] },
];
const MEMBER: CommerceHome = { id: C, name: 'Club', isMember: true, userRole: 0, plans: PLANS } as CommerceHome;
const SUBSCRIBER = {
  ...MEMBER,
  userRole: 1,
  userBillingPlanId: 'basic',
  userHasSubscription: true,
  userHasUsedTrial: true,
};

// The home page provides one starter, so the tab and the sidebar start one plan at a time together.
@Component({
  imports: [MembershipTab, MembershipWidget],
  providers: [CheckoutStarter],
  template: `
    <app-membership-tab [home]="home()" (changed)="reloads = reloads + 1" />
    <app-membership-widget [home]="home()" />
  `,
})
class Host {
  readonly home = signal<CommerceHome>(MEMBER);
  reloads = 0;
}

async function open(home: object) {
  const navigateToUrl = vi.fn();
  TestBed.configureTestingModule({ providers: [{ provide: DesktopBridgeService, useValue: { navigateToUrl } }] });
  const page = await PageHarness.open(Host, `/app/community/${C}`);
  page.fixture.componentInstance.home.set(home as CommerceHome);
  await page.settle();
  return { page, navigateToUrl };
}

function cards(page: PageHarness<Host>, selector: string): string[] {
  return [...page.element.querySelectorAll(`${selector} app-plan-card`)].map((card) =>
    [...card.querySelectorAll('*')]
      .filter((part) => !part.children.length)
      .map((part) => part.textContent!.trim())
      .filter(Boolean)
      .join(' ')
      .replace(' /', '/'),
  );
}

function press(page: PageHarness<Host>, selector: string, label: string): void {
  const button = [...page.element.querySelectorAll<HTMLButtonElement>(`${selector} button`)].find(
    (one) => one.textContent!.trim() === label,
  );
  if (!button) throw new Error(`no button ${label}`);
  button.click();
}

describe('MembershipTab and MembershipWidget', () => {
  it('shows every plan with its price, interval choice, trial and action', async () => {
    const { page } = await open(MEMBER);
    expect(page.text('app-membership-tab h2')).toBe('Your Membership');
    expect(cards(page, 'app-membership-tab')).toEqual([
      'Your Plan Free $0 Current Plan',
      'Most Popular Basic $10.00/month Monthly Yearly Subscribe Now',
      'Pro $25.00/month Everything 14-day free trial Start 14-day free trial',
    ]);
    press(page, 'app-membership-tab', 'Yearly');
    await page.settle();
    expect(cards(page, 'app-membership-tab')[1]).toContain('$100.00/year');
    expect(cards(page, 'app-membership-widget')).toEqual([
      'Free $0',
      'Basic $10/mo Monthly Yearly Subscribe',
      'Pro $25/mo Everything 14-day free trial Start 14-day free trial',
    ]);
  });

  it('starts a checkout for the chosen interval and opens the checked address', async () => {
    const { page, navigateToUrl } = await open(MEMBER);
    press(page, 'app-membership-tab', 'Yearly');
    await page.settle();
    press(page, 'app-membership-tab', 'Subscribe Now');
    const request = page.backend.expectOne(`${API}/stripe/checkout/${C}`);
    expect(request.request.body).toEqual({ billingPlanId: 'basic', billingInterval: 'year' });
    request.flush({ success: true, checkoutUrl: 'http://127.0.0.1:5080/checkout/cs_1' });
    await page.settle();
    expect(navigateToUrl).toHaveBeenCalledWith('http://127.0.0.1:5080/checkout/cs_1');
    // The card stays busy and no other plan starts meanwhile, here or in the sidebar.
    press(page, 'app-membership-widget', 'Start 14-day free trial');
    page.backend.expectNone(`${API}/stripe/checkout/${C}`);
  });

  it('refuses an address off the checkout domain and says so on both surfaces', async () => {
    const { page, navigateToUrl } = await open(MEMBER);
    press(page, 'app-membership-widget', 'Subscribe');
    page.backend
      .expectOne(`${API}/stripe/checkout/${C}`)
      .flush({ success: true, checkoutUrl: 'https://checkout.stripe.com.evil.test/c' });
    await page.settle();
    expect(navigateToUrl).not.toHaveBeenCalled();
    expect(page.text('app-membership-tab [role="alert"]')).toBe('Failed to start checkout');
    expect(page.text('app-membership-widget [role="alert"]')).toBe('Failed to start checkout');
  });

  it('moves a subscriber to another tier instead of starting a second subscription', async () => {
    const { page } = await open(SUBSCRIBER);
    expect(cards(page, 'app-membership-widget')[2]).toContain('Upgrade');
    press(page, 'app-membership-tab', 'Upgrade');
    await page.settle();
    press(page, '[role="alertdialog"]', 'Confirm Change');
    await page.settle();
    page.backend.expectOne(`${API}/stripe/my-subscriptions`).flush({
      success: true,
      subscriptions: [
        { id: '33333333-3333-4333-8333-333333333333', communityId: 'other', status: 'Active', amount: 5 },
        { id: SUB, communityId: C, status: 'Active', amount: 10, communityName: 'Club' },
      ],
    });
    const change = page.backend.expectOne(`${API}/stripe/my-subscriptions/${SUB}/update-plan`);
    expect(change.request.body).toEqual({ newBillingPlanId: 'pro', billingInterval: 'month' });
    change.flush({ success: true, subscription: { id: SUB } });
    await page.settle();
    page.backend.expectNone(`${API}/stripe/checkout/${C}`);
    expect(page.text('app-membership-tab [role="status"]')).toBe(
      'Plan changed successfully! Proration will be applied to your next invoice.',
    );
    expect(page.fixture.componentInstance.reloads).toBe(1);
  });

  it.each([
    ['a subscription set to end', { cancelAtPeriodEnd: true }],
    ['a subscription past due', { status: 'PastDue' }],
  ])('sends the holder of %s to the memberships page', async (_, fields) => {
    const { page } = await open(SUBSCRIBER);
    press(page, 'app-membership-tab', 'Upgrade');
    await page.settle();
    press(page, '[role="alertdialog"]', 'Confirm Change');
    page.backend
      .expectOne(`${API}/stripe/my-subscriptions`)
      .flush({ success: true, subscriptions: [{ id: SUB, communityId: C, status: 'Active', amount: 10, ...fields }] });
    await page.settle();
    page.backend.verify();
    expect(page.router.url).toBe('/app/memberships');
  });

  it('shows why a plan change was refused', async () => {
    const { page } = await open(SUBSCRIBER);
    press(page, 'app-membership-tab', 'Upgrade');
    await page.settle();
    press(page, '[role="alertdialog"]', 'Confirm Change');
    page.backend
      .expectOne(`${API}/stripe/my-subscriptions`)
      .flush({ success: true, subscriptions: [{ id: SUB, communityId: C, status: 'Active', amount: 10 }] });
    page.backend.expectOne(`${API}/stripe/my-subscriptions/${SUB}/update-plan`).flush({ success: false });
    await page.settle();
    expect(page.text('app-membership-tab [role="alert"]')).toBe('Failed to change plan');
    expect(page.fixture.componentInstance.reloads).toBe(0);
  });

  it('shows the empty text without plans, and the widget not at all', async () => {
    const { page } = await open({ ...MEMBER, plans: [] });
    expect(page.text('app-membership-tab .empty')).toBe('No membership plans available yet.');
    expect(page.element.querySelector('app-membership-widget section')).toBeNull();
  });
});
