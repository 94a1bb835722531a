import { HttpErrorResponse } from '@angular/common/http';
import { TestBed } from '@angular/core/testing';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { MembershipsPage } from './memberships-page';

const API = settings.apiUrl;
const S1 = '11111111-1111-4111-8111-111111111111';
const S2 = '22222222-2222-4222-8222-222222222222';
const ACTIVE = {
  id: S1,
  communityName: 'Club',
  planName: 'Basic',
  status: 'Active',
  amount: 10,
  billingInterval: 'month',
  currentPeriodEnd: '2025-04-05T12:00:00Z',
  createdAt: '2025-03-05T12:00:00Z',
};
const ENDING = { ...ACTIVE, id: S2, communityName: 'Guild', cancelAtPeriodEnd: true };

async function open(subscriptions: object[] | HttpErrorResponse, purchases: object[] = []) {
  const bridge = { openUrl: vi.fn() };
  TestBed.configureTestingModule({ providers: [{ provide: DesktopBridgeService, useValue: bridge }] });
  const page = await PageHarness.open(MembershipsPage, '/app/memberships');
  const list = page.backend.expectOne(`${API}/stripe/my-subscriptions`);
  if (subscriptions instanceof HttpErrorResponse) list.flush(subscriptions.error, subscriptions);
  else list.flush({ success: true, subscriptions });
  page.backend.expectOne(`${API}/stripe/my-purchases`).flush({ success: true, purchases });
  await page.settle();
  return { page, bridge };
}

function press(page: PageHarness<MembershipsPage>, label: string, within = ''): void {
  const button = [...page.element.querySelectorAll<HTMLButtonElement>(`${within} button`)].find(
    (one) => one.textContent!.trim() === label,
  );
  if (!button) throw new Error(`no button ${label}`);
  button.click();
}

const card = (_page: PageHarness<MembershipsPage>, name: string) =>
  `app-subscription-card article[aria-label="${name}"]`;

describe('MembershipsPage', () => {
  it('lists subscriptions by state and purchases with their delivery', async () => {
    const { page, bridge } = await open(
      [ACTIVE, ENDING],
      [
        {
          id: 'p1',
          communityName: 'Club',
          productTitle: 'Guide',
          status: 'Paid',
          amount: 9,
          deliveryType: 0,
          downloadUrl: 'https://files.example.com/g.pdf',
        },
        { id: 'p2', communityName: 'Club', productTitle: 'Old', status: 'Refunded', amount: 5 },
      ],
    );
    expect(page.text('h1')).toBe('Subscriptions & Purchases');
    expect(page.text(`${card(page, 'Club')} app-badge`)).toBe('Active');
    expect(page.text(`${card(page, 'Guild')} app-badge`)).toBe('Canceling');
    expect(page.text(`${card(page, 'Guild')} .note`)).toBe('Cancels on April 5, 2025');
    expect(page.text('.purchase:nth-child(2) .note')).toBe('This purchase was refunded');
    press(page, 'Download', '.purchase');
    expect(bridge.openUrl).toHaveBeenCalledWith('https://files.example.com/g.pdf');
  });

  it('shows a load failure in a banner that can be dismissed', async () => {
    const { page } = await open(new HttpErrorResponse({ status: 500, error: { message: 'Database down' } }));
    expect(page.text('.banner .text')).toBe('Failed to load subscriptions (500): Database down');
    press(page, '×', '.banner');
    await page.settle();
    expect(page.element.querySelector('.banner')).toBeNull();
    expect(page.text('.empty-title')).toBe('No active subscriptions');
  });

  it('cancels after the question and shows the scheduled cancellation', async () => {
    const { page } = await open([ACTIVE]);
    press(page, 'Cancel Subscription');
    await page.settle();
    expect(page.text(`${card(page, 'Club')} .note`)).toBe("Are you sure? You'll keep access until April 5, 2025.");
    press(page, 'Yes, cancel');
    page.backend
      .expectOne({ method: 'POST', url: `${API}/stripe/my-subscriptions/${S1}/cancel` })
      .flush({ success: true, subscription: { ...ACTIVE, cancelAtPeriodEnd: true } });
    await page.settle();
    expect(page.text('[role="status"]')).toBe('Subscription cancellation scheduled successfully.');
    expect(page.text(`${card(page, 'Club')} app-badge`)).toBe('Canceling');
  });

  it.each([
    [{ success: false, message: 'Too late' }, 'Too late'],
    [{ success: false }, 'Failed to reactivate subscription'],
  ])('keeps the card and shows %j when reactivation fails', async (answer, text) => {
    const { page } = await open([ENDING]);
    press(page, 'Reactivate');
    page.backend.expectOne(`${API}/stripe/my-subscriptions/${S2}/reactivate`).flush(answer);
    await page.settle();
    expect(page.text('.banner .text')).toBe(text);
    expect(page.text(`${card(page, 'Guild')} app-badge`)).toBe('Canceling');
  });

  it('changes the plan from the panel, by the chosen interval', async () => {
    const { page } = await open([{ ...ACTIVE, billingInterval: 'year' }]);
    press(page, 'Change Plan');
    await page.settle();
    page.backend.expectOne(`${API}/stripe/my-subscriptions/${S1}/available-plans`).flush({
      success: true,
      plans: [
        { id: 'basic', name: 'Basic', priceMonthly: 10, priceYearly: 100, isCurrent: true },
        { id: 'pro', name: 'Pro', priceMonthly: 25, priceYearly: 250 },
      ],
    });
    await page.settle();
    const choices = [...page.element.querySelectorAll('.choice')].map((one) =>
      [...one.children].map((part) => part.textContent!.trim()).join(' '),
    );
    expect(choices).toEqual(['Basic Current $100/yr', 'Pro Upgrade $250/yr']);
    page.element.querySelectorAll<HTMLButtonElement>('.choice')[1].click();
    await page.settle();
    press(page, 'Confirm Change');
    const change = page.backend.expectOne(`${API}/stripe/my-subscriptions/${S1}/update-plan`);
    expect(change.request.body).toEqual({ newBillingPlanId: 'pro', billingInterval: 'year' });
    change.flush({ success: true, subscription: { ...ACTIVE, planName: 'Pro', amount: 250, billingInterval: 'year' } });
    await page.settle();
    expect(page.text('[role="status"]')).toBe(
      'Plan changed successfully! Proration will be applied to your next invoice.',
    );
    expect(page.element.querySelector('app-change-plan-panel')).toBeNull();
    expect(page.text(`${card(page, 'Club')} .plan`)).toBe('Pro');
  });

  it.each([
    [
      [{ id: 'basic', name: 'Basic', priceMonthly: 10, isCurrent: true }],
      'No other plans available to switch to.',
      true,
    ],
    [null, '', false],
  ])('shows the panel for plans %j', async (plans, text, open_) => {
    const { page } = await open([ACTIVE]);
    press(page, 'Change Plan');
    await page.settle();
    const request = page.backend.expectOne(`${API}/stripe/my-subscriptions/${S1}/available-plans`);
    if (plans) request.flush({ success: true, plans });
    else request.flush({ success: false });
    await page.settle();
    expect(!!page.element.querySelector('app-change-plan-panel')).toBe(open_);
    if (open_) expect(page.text('app-change-plan-panel .status')).toBe(text);
    else expect(page.text('.banner .text')).toBe('Failed to load available plans');
  });
});
