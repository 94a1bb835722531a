import { Standing } from '../commerce-home';
import { PlanAction, isCurrentPlan, tabAction, upgradeAction, upgradeTopLine, widgetAction } from './plan-actions';

const FREE = { id: 'free', isFree: true, priceMonthly: 0, trialDays: 0 };
const BASIC = { id: 'basic', isFree: false, priceMonthly: 10, trialDays: 0 };
const PRO = { id: 'pro', isFree: false, priceMonthly: 25, trialDays: 14 };
const PLANS = [FREE, BASIC, PRO];

const VISITOR: Standing = { isMember: false, role: 0, planId: null, hasSubscription: false, usedTrial: false };
const FREE_MEMBER: Standing = { ...VISITOR, isMember: true };
const TRIAL_USED: Standing = { ...FREE_MEMBER, usedTrial: true };
const PRO_SUBSCRIBER: Standing = { ...FREE_MEMBER, role: 1, planId: 'pro', hasSubscription: true, usedTrial: true };
const BASIC_SUBSCRIBER: Standing = { ...PRO_SUBSCRIBER, planId: 'basic' };
// The payload cannot tell a subscription that ends at the period's end from a renewing one:
// both are held until then, so both must be changed, not bought again.
const CANCELLED_ACTIVE: Standing = { ...BASIC_SUBSCRIBER, usedTrial: false };
const UNKNOWN_PLAN: Standing = { ...FREE_MEMBER, hasSubscription: true };
const ADMIN: Standing = { ...FREE_MEMBER, role: 2 };

/** A card's action in one word, so a row of the table reads as what the viewer sees. */
function shown(action: PlanAction): string {
  switch (action.kind) {
    case 'none':
      return '-';
    case 'attention':
      return 'attention';
    case 'subscribe':
      return `${action.label}${action.trial ? ` (${action.trial}-day trial line)` : ''} → checkout`;
    case 'change':
      return `${action.label} → plan change`;
    case 'manage':
      return `${action.label} → memberships`;
    default:
      return action.label;
  }
}

describe('plan card actions', () => {
  it.each<[string, Standing, [string, string, string]]>([
    // Free, Basic and Pro cards of the membership tab.
    [
      'visitor',
      VISITOR,
      ['Current Plan', 'Subscribe Now → checkout', 'Start 14-day free trial (14-day trial line) → checkout'],
    ],
    [
      'free member',
      FREE_MEMBER,
      ['Current Plan', 'Subscribe Now → checkout', 'Start 14-day free trial (14-day trial line) → checkout'],
    ],
    ['member who used a trial', TRIAL_USED, ['Current Plan', 'Subscribe Now → checkout', 'Subscribe Now → checkout']],
    ['subscriber of Pro', PRO_SUBSCRIBER, ['-', 'Upgrade → plan change', 'Current Plan']],
    ['subscriber of Basic', BASIC_SUBSCRIBER, ['-', 'Current Plan', 'Upgrade → plan change']],
    ['cancelled but still active', CANCELLED_ACTIVE, ['-', 'Current Plan', 'Upgrade → plan change']],
    ['subscriber of an unknown plan', UNKNOWN_PLAN, ['-', 'Upgrade → plan change', 'Upgrade → plan change']],
    ['administrator', ADMIN, ['Current Plan', '-', '-']],
  ])('membership tab for a %s', (_, viewer, expected) => {
    expect(PLANS.map((plan) => shown(tabAction(plan, viewer)))).toEqual(expected);
  });

  it.each<[string, Standing, [string, string, string]]>([
    ['visitor', VISITOR, ['-', '-', '-']],
    [
      'free member',
      FREE_MEMBER,
      ['-', 'Subscribe → checkout', 'Start 14-day free trial (14-day trial line) → checkout'],
    ],
    ['subscriber of Pro', PRO_SUBSCRIBER, ['-', 'Downgrade → memberships', 'Manage subscription → memberships']],
    ['subscriber of Basic', BASIC_SUBSCRIBER, ['-', 'Manage subscription → memberships', 'Upgrade → memberships']],
    [
      'cancelled but still active',
      CANCELLED_ACTIVE,
      ['-', 'Manage subscription → memberships', 'Upgrade → memberships'],
    ],
    ['subscriber of an unknown plan', UNKNOWN_PLAN, ['-', 'attention', 'attention']],
    ['administrator', ADMIN, ['-', '-', '-']],
  ])('sidebar widget for a %s', (_, viewer, expected) => {
    expect(PLANS.map((plan) => shown(widgetAction(plan, viewer, PLANS)))).toEqual(expected);
  });

  it('calls a plan of the same price, or beside a plan no longer listed, a switch', () => {
    const twin = { ...BASIC, id: 'twin' };
    expect(shown(widgetAction(twin, BASIC_SUBSCRIBER, [...PLANS, twin]))).toBe('Switch Plan → memberships');
    expect(shown(widgetAction(PRO, { ...BASIC_SUBSCRIBER, planId: 'gone' }, PLANS))).toBe('Switch Plan → memberships');
  });

  it.each<[string, Standing, [string, string, string], [string | null, string | null, string | null]]>([
    ['visitor', VISITOR, ['-', '-', '-'], ['Current Plan', null, null]],
    [
      'free member',
      FREE_MEMBER,
      ['-', 'Subscribe Now → checkout', 'Subscribe Now → checkout'],
      ['Current Plan', null, null],
    ],
    [
      'subscriber of Basic',
      BASIC_SUBSCRIBER,
      ['-', 'Manage Subscription → memberships', 'Switch to This Plan → memberships'],
      [null, 'Your Plan', null],
    ],
    [
      'subscriber of an unknown plan',
      UNKNOWN_PLAN,
      ['-', 'Switch to This Plan → memberships', 'Switch to This Plan → memberships'],
      [null, null, null],
    ],
    ['administrator', ADMIN, ['-', '-', '-'], [null, null, null]],
  ])('upgrade page for a %s', (_, viewer, actions, topLines) => {
    expect(PLANS.map((plan) => shown(upgradeAction(plan, viewer)))).toEqual(actions);
    expect(PLANS.map((plan) => upgradeTopLine(plan, viewer))).toEqual(topLines);
  });

  it('never offers a checkout to a viewer who holds a subscription, on any surface', () => {
    for (const viewer of [PRO_SUBSCRIBER, BASIC_SUBSCRIBER, CANCELLED_ACTIVE, UNKNOWN_PLAN]) {
      for (const plan of PLANS) {
        const actions = [tabAction(plan, viewer), widgetAction(plan, viewer, PLANS), upgradeAction(plan, viewer)];
        expect(actions.map((action) => action.kind)).not.toContain('subscribe');
      }
    }
  });

  it('marks the free plan current only while the viewer pays for nothing', () => {
    expect(isCurrentPlan(FREE, FREE_MEMBER)).toBe(true);
    expect(isCurrentPlan(FREE, BASIC_SUBSCRIBER)).toBe(false);
    expect(isCurrentPlan(BASIC, BASIC_SUBSCRIBER)).toBe(true);
  });
});
