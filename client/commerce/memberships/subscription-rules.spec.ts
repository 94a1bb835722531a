import { HttpErrorResponse } from '@angular/common/http';
import { MemberSubscription } from '../../api/records/commerce';
import {
  planChoices,
  statusBadge,
  subscriptionActions,
  subscriptionDetails,
  subscriptionsLoadFailure,
} from './subscription-rules';

// Midday UTC keeps the calendar day the same in every time zone the tests may run in.
const BASE: MemberSubscription = {
  id: 's',
  communityName: 'Club',
  planName: 'Pro',
  status: 'Active',
  cancelAtPeriodEnd: false,
  isTrialing: false,
  amount: 9,
  billingInterval: 'month',
  currentPeriodEnd: '2025-04-05T12:00:00Z',
  createdAt: '2025-03-05T12:00:00Z',
};

describe('subscription cards', () => {
  it.each<[string, Partial<MemberSubscription>, string, string, string[][], string]>([
    [
      'active, monthly',
      {},
      'Active',
      'success',
      [
        ['Price', '$9/mo'],
        ['Next renewal', 'April 5, 2025'],
        ['Subscribed since', 'March 5, 2025'],
      ],
      'manage',
    ],
    [
      'active, yearly with cents',
      { amount: 99.5, billingInterval: 'year' },
      'Active',
      'success',
      [
        ['Price', '$99.50/yr'],
        ['Next renewal', 'April 5, 2025'],
        ['Subscribed since', 'March 5, 2025'],
      ],
      'manage',
    ],
    [
      'set to end while active',
      { cancelAtPeriodEnd: true },
      'Canceling',
      'warning',
      [
        ['Price', '$9/mo'],
        ['Access until', 'April 5, 2025'],
        ['Subscribed since', 'March 5, 2025'],
      ],
      'reactivate April 5, 2025',
    ],
    [
      'trialing',
      { isTrialing: true, trialEnd: '2025-03-19T12:00:00Z' },
      'Trial',
      'accent',
      [
        ['Price', '$9/mo'],
        ['Trial ends', 'March 19, 2025'],
        ['First charge', 'April 5, 2025'],
        ['Subscribed since', 'March 5, 2025'],
      ],
      'manage',
    ],
    ['past due', { status: 'PastDue' }, 'PastDue', 'warning', [], 'Payment past due'],
    ['canceled', { status: 'Canceled' }, 'Canceled', 'danger', [], 'Canceled'],
    ['in another state', { status: 'Incomplete' }, 'Incomplete', 'neutral', [], 'none'],
  ])('%s', (_, fields, badge, tone, details, actions) => {
    const subscription = { ...BASE, ...fields };
    expect(statusBadge(subscription)).toEqual({ label: badge, tone });
    if (details.length) expect(subscriptionDetails(subscription)).toEqual(details);
    const offered = subscriptionActions(subscription);
    const shown =
      offered.kind === 'reactivate'
        ? `reactivate ${offered.until}`
        : offered.kind === 'notice'
          ? offered.text
          : offered.kind;
    expect(shown).toBe(actions);
  });

  it.each([
    [
      new HttpErrorResponse({ status: 500, error: { message: 'Database down' } }),
      'Failed to load subscriptions (500): Database down',
    ],
    [
      new HttpErrorResponse({ status: 0, statusText: 'Unknown Error', url: '/x' }),
      /^Failed to load subscriptions: Http failure/,
    ],
    [new Error('offline'), 'Failed to load subscriptions: offline'],
    ['nonsense', 'Failed to load subscriptions: Unknown error'],
  ])('reads a load failure %#', (error, text) => {
    expect(subscriptionsLoadFailure(error)).toMatch(text);
  });
});

describe('planChoices', () => {
  const plans = [
    { id: 'a', name: 'Basic', priceMonthly: 10, priceYearly: 100, isCurrent: true },
    { id: 'b', name: 'Pro', priceMonthly: 25, isCurrent: false },
    { id: 'c', name: 'Lite', priceMonthly: 5, priceYearly: 50, isCurrent: false },
    { id: 'd', name: 'Twin', priceMonthly: 10, isCurrent: false },
  ];

  it.each([
    ['month', ['Basic current $10/mo', 'Pro Upgrade $25/mo', 'Lite Downgrade $5/mo', 'Twin $10/mo']],
    ['year', ['Basic current $100/yr', 'Pro Upgrade $25/mo', 'Lite Downgrade $50/yr', 'Twin $10/mo']],
  ] as const)('by %s, each plan names its own period', (interval, shown) => {
    expect(
      planChoices(plans, interval).map((choice) =>
        [choice.plan.name, choice.current ? 'current' : choice.direction, choice.price].filter(Boolean).join(' '),
      ),
    ).toEqual(shown);
  });
});
