import { HttpErrorResponse } from '@angular/common/http';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { AffiliateDashboardPage } from './affiliate-dashboard-page';

const C = '11111111-1111-4111-8111-111111111111';
const API = `${settings.apiUrl}/affiliate/${C}`;
const LINK = { success: true, referralLink: 'https://cloverhub.com/c/club?ref=ADA1', referralCode: 'ADA1' };
const STATS = { referralCount: 4, conversionCount: 2, availableEarnings: 12.5, totalEarnings: 40 };
const COMMISSION = {
  id: 'k1',
  earnedAt: '2025-03-05T12:00:00Z',
  referredMemberName: 'Grace',
  paymentAmount: 25,
  commissionPercent: 20,
  commissionAmount: 5,
  status: 'Paid',
};

async function open() {
  const page = await PageHarness.open(AffiliateDashboardPage, `/app/community/${C}/affiliate`);
  page.fixture.componentRef.setInput('id', C);
  await page.settle();
  return page;
}

async function loaded(stats: object | null = STATS, commissions: object[] = [COMMISSION]) {
  const page = await open();
  expect(page.text('[role="status"]')).toBe('Loading affiliate dashboard...');
  page.backend.expectOne(`${API}/my-link`).flush(LINK);
  page.backend.expectOne(`${API}/my-commissions`).flush({ success: true, commissions });
  page.backend.expectOne(`${API}/my-stats`).flush(stats ? { success: true, stats } : { success: false });
  await page.settle();
  return page;
}

function figures(page: PageHarness<AffiliateDashboardPage>): string[] {
  return [...page.element.querySelectorAll('.figure dd')].map((figure) => figure.textContent!.trim());
}

function press(page: PageHarness<AffiliateDashboardPage>, label: string): HTMLButtonElement {
  const button = [...page.element.querySelectorAll<HTMLButtonElement>('button')].find(
    (one) => one.textContent!.trim() === label,
  )!;
  button.click();
  return button;
}

describe('AffiliateDashboardPage', () => {
  it('shows the link, the figures and the commission history', async () => {
    const page = await loaded();
    expect(page.element.querySelector<HTMLInputElement>('#referral-link')!.value).toBe(LINK.referralLink);
    expect(page.text('.box .muted')).toBe('Referral Code: ADA1');
    expect(figures(page)).toEqual(['4', '2', '$12.50', '$40.00']);
    const cells = [...page.element.querySelectorAll('tbody td')].map((cell) => cell.textContent!.trim());
    expect(cells).toEqual(['Mar 5, 2025', 'Grace', '$25.00', '20%', '$5.00', 'Paid']);
    expect(page.element.querySelector('tbody app-badge')!.className).toContain('success');
  });

  it('shows zeros and no payout controls without figures', async () => {
    const page = await loaded(null, []);
    expect(figures(page)).toEqual(['0', '0', '$0.00', '$0.00']);
    expect(page.element.querySelector('[aria-label="Payout"]')).toBeNull();
    expect(page.text('section:last-child .muted')).toBe(
      'No commissions yet. Share your referral link to start earning!',
    );
  });

  it('keeps the payout closed with nothing available', async () => {
    const page = await loaded({ ...STATS, availableEarnings: 0 });
    expect(press(page, 'Request Payout').disabled).toBe(true);
    await page.settle();
    expect(page.element.querySelector('form')).toBeNull();
  });

  it('requests a payout of the available earnings and reloads the page', async () => {
    const page = await loaded();
    press(page, 'Request Payout');
    await page.settle();
    expect(page.element.querySelector<HTMLInputElement>('input[name="amount"]')!.value).toBe('12.5');
    page.fill('amount', '10');
    await page.submit();
    const request = page.backend.expectOne(`${API}/request-payout`);
    expect(request.request.body).toEqual({ amount: 10 });
    request.flush({ success: true });
    await page.settle();
    page.backend.expectOne(`${API}/my-link`).flush(LINK);
    page.backend.expectOne(`${API}/my-commissions`).flush({ success: true, commissions: [] });
    page.backend.expectOne(`${API}/my-stats`).flush({ success: true, stats: { ...STATS, availableEarnings: 2.5 } });
    await page.settle();
    expect(page.text('[role="status"]')).toBe('Payout request submitted successfully!');
    expect(figures(page)[2]).toBe('$2.50');
    expect(page.element.querySelector('form')).toBeNull();
  });

  it.each([
    ['too much', '13', false],
    ['nothing', '0', false],
    ['empty', '', false],
    ['all of it', '12.5', true],
  ])('lets %s be sent: %s', async (_, amount, enabled) => {
    const page = await loaded();
    press(page, 'Request Payout');
    await page.settle();
    page.fill('amount', amount);
    await page.settle();
    expect(page.element.querySelector<HTMLButtonElement>('button[type="submit"]')!.disabled).toBe(!enabled);
  });

  it.each([
    [{ success: false, message: 'Minimum payout is $20' }, 'Minimum payout is $20'],
    [new HttpErrorResponse({ status: 500 }), 'Failed to request payout'],
  ])('keeps the form open and shows why a payout failed', async (answer, text) => {
    const page = await loaded();
    press(page, 'Request Payout');
    await page.settle();
    await page.submit();
    const request = page.backend.expectOne(`${API}/request-payout`);
    if (answer instanceof HttpErrorResponse) request.flush(null, answer);
    else request.flush(answer);
    await page.settle();
    expect(page.text('[role="alert"]')).toBe(text);
    expect(page.element.querySelector('form')).not.toBeNull();
  });

  it.each([
    [
      'a program that is off',
      { success: false, message: 'Affiliate program is not enabled' },
      'Referral Program Not Available',
    ],
    ['another refusal', { success: false }, 'Failed to load referral link'],
    ['a transport error', new HttpErrorResponse({ status: 500 }), 'Failed to load referral program'],
  ])('shows %s', async (_, answer, text) => {
    const page = await open();
    const request = page.backend.expectOne(`${API}/my-link`);
    if (answer instanceof HttpErrorResponse) request.flush(null, answer);
    else request.flush(answer);
    await page.settle();
    expect(page.text('h2') ?? page.text('[role="alert"]')).toBe(text);
    page.backend.verify();
  });
});
