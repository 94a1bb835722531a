import { HttpErrorResponse } from '@angular/common/http';
import { TestBed } from '@angular/core/testing';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { UpgradePage } from './upgrade-page';

const C = '11111111-1111-4111-8111-111111111111';
const API = settings.apiUrl;
const PLANS = [
  { id: 'free', name: 'Free', isFree: true, priceMonthly: 0 },
  { id: 'basic', name: 'Basic', isFree: false, priceMonthly: 9, priceYearly: 90 },
  { id: 'pro', name: 'Pro', isFree: false, priceMonthly: 25 },
];
const HOME = {
  id: C,
  name: 'Club',
  memberCount: 1500,
  isMember: true,
  userRole: 0,
  plans: PLANS,
  posts: [{ isLocked: true }],
};

async function open(answer: object | HttpErrorResponse) {
  const bridge = { navigateToUrl: vi.fn() };
  TestBed.configureTestingModule({ providers: [{ provide: DesktopBridgeService, useValue: bridge }] });
  const page = await PageHarness.open(UpgradePage, `/app/community/${C}/upgrade`);
  page.fixture.componentRef.setInput('id', C);
  await page.settle();
  expect(page.text('[role="status"]')).toBe('Loading...');
  const request = page.backend.expectOne(`${API}/community/${C}/home`);
  if (answer instanceof HttpErrorResponse) request.flush(answer.error, answer);
  else request.flush(answer);
  await page.settle();
  return { page, bridge };
}

function actions(page: PageHarness<UpgradePage>): string[] {
  return [...page.element.querySelectorAll('app-plan-card .action')].map((part) => part.textContent!.trim());
}

describe('UpgradePage', () => {
  it('shows what a plan unlocks, the plans with yearly prices per year, and the member count', async () => {
    const { page } = await open({ success: true, community: HOME });
    expect(page.text('h1')).toBe('Unlock the Full Experience');
    expect([page.text('.tile .count'), page.text('.tile .label')]).toEqual(['1', 'Premium Posts']);
    expect(actions(page)).toEqual(['', 'Subscribe Now', 'Subscribe Now']);
    expect(page.text('app-plan-card .top-line')).toBe('Current Plan');
    [...page.element.querySelectorAll<HTMLButtonElement>('.interval button')]
      .find((b) => b.textContent === 'Yearly')!
      .click();
    await page.settle();
    expect(page.text('li:nth-child(2) app-plan-card .price')!.replace(/\s+/g, '')).toBe('$90/year');
    expect(page.text('.proof')).toBe('Join 1.5k members in this community');
  });

  it('sends a subscriber of another plan to the memberships page instead of a checkout', async () => {
    const { page } = await open({
      success: true,
      community: { ...HOME, userRole: 1, userBillingPlanId: 'basic', userHasSubscription: true, memberCount: 20 },
    });
    expect(actions(page)).toEqual(['', 'Manage Subscription', 'Switch to This Plan']);
    const links = [...page.element.querySelectorAll('app-plan-card a')].map((a) => a.getAttribute('href'));
    expect(links).toEqual(['/app/memberships', '/app/memberships']);
    expect(page.element.querySelector('.proof')).toBeNull();
  });

  it('starts a checkout and shows a failure under the cards', async () => {
    const { page, bridge } = await open({ success: true, community: HOME });
    [...page.element.querySelectorAll<HTMLButtonElement>('app-plan-card button')]
      .find((b) => b.textContent!.trim() === 'Subscribe Now')!
      .click();
    const request = page.backend.expectOne(`${API}/stripe/checkout/${C}`);
    expect(request.request.body).toEqual({ billingPlanId: 'basic', billingInterval: 'month' });
    request.flush({ success: true, checkoutUrl: 'http://checkout.stripe.com/c' });
    await page.settle();
    expect(bridge.navigateToUrl).not.toHaveBeenCalled();
    expect(page.text('[role="alert"]')).toBe('Failed to start checkout');
  });

  it.each([
    ['a refusal with its reason', { success: false, message: 'Private community' }, 'Private community'],
    ['a refusal without one', { success: false }, 'Community not found'],
    ['a missing community', new HttpErrorResponse({ status: 404 }), 'Community not found'],
    ['a server failure', new HttpErrorResponse({ status: 500 }), 'Failed to load community'],
  ])('shows %s as %j with a way back', async (_, answer, text) => {
    const { page } = await open(answer);
    expect(page.text('[role="alert"] h1')).toBe(text);
    expect(page.element.querySelector('[role="alert"] a')!.getAttribute('href')).toBe(`/app/community/${C}`);
  });
});
