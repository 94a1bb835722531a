import { PriceSurface, chargedInterval, money, planPriceText } from './price-text';

const MONTHLY = { isFree: false, priceMonthly: 9, priceYearly: null };
const YEARLY = { isFree: false, priceMonthly: 9.5, priceYearly: 90 };
const FREE = { isFree: true, priceMonthly: 0, priceYearly: null };
const ZERO = { isFree: false, priceMonthly: 0, priceYearly: 0 };

describe('planPriceText', () => {
  it.each<[string, object, 'month' | 'year', PriceSurface, string]>([
    ['monthly on the tab', MONTHLY, 'month', 'tab', '$9.00/month'],
    ['yearly on the tab', YEARLY, 'year', 'tab', '$90.00/year'],
    ['monthly in the widget', MONTHLY, 'month', 'widget', '$9/mo'],
    ['yearly in the widget', YEARLY, 'year', 'widget', '$90/yr'],
    ['cents kept in the widget', YEARLY, 'month', 'widget', '$9.50/mo'],
    ['yearly on the upgrade page', YEARLY, 'year', 'upgrade', '$90/year'],
    ['monthly on the landing page', MONTHLY, 'month', 'landing', '$9.00/mo'],
    ['yearly in the change list', YEARLY, 'year', 'change', '$90/yr'],
    ['year chosen on a plan without a yearly price', MONTHLY, 'year', 'tab', '$9.00/month'],
    ['free on the tab', FREE, 'month', 'tab', '$0'],
    ['free on the upgrade page', FREE, 'year', 'upgrade', 'Free'],
    ['free in the landing sidebar', FREE, 'month', 'landingSide', 'Free'],
    ['a paid plan priced 0', ZERO, 'month', 'widget', '$0'],
  ])('%s reads %j', (_, plan, interval, surface, shown) => {
    const text = planPriceText(plan as typeof MONTHLY, interval, surface);
    expect(text.amount + text.period).toBe(shown);
  });

  it('never labels a yearly amount with a monthly period', () => {
    const surfaces: PriceSurface[] = ['tab', 'widget', 'upgrade', 'landing', 'landingSide', 'change'];
    for (const surface of surfaces) {
      expect(planPriceText(YEARLY, 'year', surface).period).toMatch(/^\/(year|yr)$/);
    }
  });
});

describe('chargedInterval', () => {
  it.each([
    [YEARLY, 'year', 'year'],
    [YEARLY, 'month', 'month'],
    [MONTHLY, 'year', 'month'],
    [{ ...FREE, priceYearly: 10 }, 'year', 'month'],
  ] as const)('%j with %s charges %s', (plan, chosen, charged) => {
    expect(chargedInterval(plan, chosen)).toBe(charged);
  });
});

describe('money', () => {
  it.each([
    [9, true, '$9'],
    [9, false, '$9.00'],
    [9.5, true, '$9.50'],
    [0.1 + 0.2, true, '$0.30'],
    [null, true, '$0'],
    [Number.NaN, false, '$0.00'],
  ])('%s (drop cents %s) reads %s', (amount, drop, shown) => {
    expect(money(amount, drop)).toBe(shown);
  });
});
