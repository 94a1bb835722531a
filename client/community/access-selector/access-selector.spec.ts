import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { BillingPlan } from '../../api/records/billing-plan';
import { AccessSelector } from './access-selector';

const PLANS: BillingPlan[] = [
  { id: 'free', name: 'Community', isFree: true, priceMonthly: 0 },
  { id: 'gold', name: 'Gold', isFree: false, priceMonthly: 9.5 },
  { id: 'pro', name: 'Pro', isFree: false, priceMonthly: 20 },
];

@Component({
  imports: [AccessSelector],
  template: `<app-access-selector
    [plans]="plans()"
    [(isFree)]="isFree"
    [(selectedPlanIds)]="planIds"
    [showValidation]="showValidation()"
  />`,
})
class Host {
  readonly plans = signal<readonly BillingPlan[]>(PLANS);
  readonly isFree = signal<boolean | null>(null);
  readonly planIds = signal<readonly string[]>([]);
  readonly showValidation = signal(false);
}

async function open(state: Partial<{ isFree: boolean | null; planIds: string[]; showValidation: boolean }> = {}) {
  const fixture = TestBed.createComponent(Host);
  const host = fixture.componentInstance;
  if (state.isFree !== undefined) host.isFree.set(state.isFree);
  if (state.planIds) host.planIds.set(state.planIds);
  if (state.showValidation) host.showValidation.set(true);
  await fixture.whenStable();
  const root = fixture.nativeElement as HTMLElement;
  const choose = async (value: 'free' | 'paid') => {
    root.querySelector<HTMLInputElement>(`input[value="${value}"]`)!.click();
    await fixture.whenStable();
  };
  const plans = () =>
    [...root.querySelectorAll('.plan')].map((plan) =>
      [...plan.querySelectorAll('span')].map((part) => part.textContent).join(' '),
    );
  const tickPlan = async (index: number) => {
    root.querySelectorAll<HTMLInputElement>('.plan input')[index].click();
    await fixture.whenStable();
  };
  return { fixture, host, root, choose, plans, tickPlan };
}

describe('AccessSelector', () => {
  it.each([
    ['nothing chosen', { isFree: null }, '⚠️ Please select an access level'],
    ['paid without plans', { isFree: false, planIds: [] }, '⚠️ Please select at least one plan'],
    ['paid with a plan', { isFree: false, planIds: ['gold'] }, undefined],
    ['free', { isFree: true }, undefined],
  ])('with validation shown and %s warns %j', async (_case, state, warning) => {
    const page = await open({ ...state, showValidation: true });
    expect(page.root.querySelector('[role="alert"]')?.textContent).toBe(warning);
  });

  it('warns about nothing before validation is asked for', async () => {
    const page = await open({ isFree: false });
    expect(page.root.querySelector('[role="alert"]')).toBeNull();
  });

  it('offers only paid plans with their monthly price once paid is chosen', async () => {
    const page = await open();
    expect(page.root.textContent).not.toContain('Select which plans');
    await page.choose('paid');
    expect(page.host.isFree()).toBe(false);
    expect(page.root.querySelector('.prompt')?.textContent).toBe('Select which plans can access this content:');
    expect(page.plans()).toEqual(['Gold $9.50/mo', 'Pro $20.00/mo']);
  });

  it('says so when the community has no paid plan', async () => {
    const page = await open({ isFree: false });
    page.host.plans.set([PLANS[0]]);
    await page.fixture.whenStable();
    expect(page.plans()).toEqual([]);
    expect(page.root.querySelector('.prompt')?.textContent).toBe(
      'No paid plans configured. Create a billing plan first.',
    );
  });

  it('reports ticked plans both ways and clears them when free is chosen', async () => {
    const page = await open({ isFree: false, planIds: ['pro'] });
    await page.tickPlan(0);
    expect(page.host.planIds()).toEqual(['pro', 'gold']);
    await page.tickPlan(1);
    expect(page.host.planIds()).toEqual(['gold']);

    await page.choose('free');
    expect(page.host.isFree()).toBe(true);
    expect(page.host.planIds()).toEqual([]);
    expect(page.plans()).toEqual([]);
  });
});
