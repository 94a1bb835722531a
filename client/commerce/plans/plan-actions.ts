import { BillingPlan } from '../../api/records/billing-plan';
import { Standing } from '../commerce-home';

/** What a plan card offers; `label` is the button's or link's text. */
export type PlanAction =
  /** Nothing to do on this card. */
  | { readonly kind: 'none' }
  /** A mark, not a control ("Current Plan", "Subscribed"). */
  | { readonly kind: 'mark'; readonly label: string }
  /** Starts a checkout for a viewer without a subscription; `trial` is the trial line's day count. */
  | { readonly kind: 'subscribe'; readonly label: string; readonly trial: number | null }
  /** Joins the community for free (the landing page's free plan). */
  | { readonly kind: 'join'; readonly label: string }
  /** Moves the viewer's existing subscription to this plan. */
  | { readonly kind: 'change'; readonly label: string }
  /** A link to the memberships page. */
  | { readonly kind: 'manage'; readonly label: string }
  /** The subscription's plan is unknown; the viewer is pointed to the memberships page. */
  | { readonly kind: 'attention' };

const NONE: PlanAction = { kind: 'none' };
const ADMIN_ROLE = 2;

type ActionPlan = Pick<BillingPlan, 'id' | 'isFree' | 'priceMonthly' | 'trialDays'>;

/** The trial's day count when this viewer would get one on this plan, else null. */
export function offeredTrial(plan: Pick<BillingPlan, 'trialDays'>, viewer: Standing): number | null {
  const days = plan.trialDays ?? 0;
  return days > 0 && !viewer.usedTrial ? days : null;
}

function startLabel(plan: ActionPlan, viewer: Standing, plain: string, trialWord = 'free trial'): string {
  const trial = offeredTrial(plan, viewer);
  return trial ? `Start ${trial}-day ${trialWord}` : plain;
}

/** A card is current for the viewer's plan, and for the free plan while the viewer pays for none. */
export function isCurrentPlan(plan: ActionPlan, viewer: Standing): boolean {
  return plan.id === viewer.planId || (plan.isFree && !viewer.hasSubscription);
}

/**
 * The membership tab's action. A viewer who already pays is never sent to a second checkout:
 * another tier changes the plan of the subscription they hold, which the provider prorates.
 */
export function tabAction(plan: ActionPlan, viewer: Standing): PlanAction {
  if (isCurrentPlan(plan, viewer)) return { kind: 'mark', label: 'Current Plan' };
  if (viewer.role >= ADMIN_ROLE || plan.isFree) return NONE;
  if (viewer.hasSubscription) return { kind: 'change', label: 'Upgrade' };
  return { kind: 'subscribe', label: startLabel(plan, viewer, 'Subscribe Now'), trial: offeredTrial(plan, viewer) };
}

/** The sidebar widget's action; free plans offer none there. */
export function widgetAction(plan: ActionPlan, viewer: Standing, plans: readonly ActionPlan[]): PlanAction {
  if (plan.isFree || !viewer.isMember) return NONE;
  if (!viewer.hasSubscription) {
    if (viewer.role !== 0) return NONE;
    return { kind: 'subscribe', label: startLabel(plan, viewer, 'Subscribe'), trial: offeredTrial(plan, viewer) };
  }
  if (viewer.planId === plan.id) return { kind: 'manage', label: 'Manage subscription' };
  if (viewer.planId && viewer.role <= 1) {
    return {
      kind: 'manage',
      label: direction(
        plan,
        plans.find((held) => held.id === viewer.planId),
      ),
    };
  }
  return !viewer.planId && viewer.role === 0 ? { kind: 'attention' } : NONE;
}

function direction(plan: ActionPlan, held: ActionPlan | undefined): string {
  if (!held || plan.priceMonthly === held.priceMonthly) return 'Switch Plan';
  return plan.priceMonthly > held.priceMonthly ? 'Upgrade' : 'Downgrade';
}

/**
 * The upgrade page's action. A subscriber whose plan is unknown still holds a subscription, so
 * they too are sent to the memberships page rather than into a second checkout.
 */
export function upgradeAction(plan: ActionPlan, viewer: Standing): PlanAction {
  if (plan.id === viewer.planId) return { kind: 'manage', label: 'Manage Subscription' };
  if (plan.isFree) return NONE;
  if (viewer.hasSubscription) return { kind: 'manage', label: 'Switch to This Plan' };
  if (viewer.isMember && viewer.role === 0) return { kind: 'subscribe', label: 'Subscribe Now', trial: null };
  return NONE;
}

/** The upgrade page card's top line. */
export function upgradeTopLine(plan: ActionPlan, viewer: Standing): string | null {
  if (plan.id === viewer.planId) return 'Your Plan';
  if (plan.isFree && !viewer.hasSubscription && viewer.role === 0) return 'Current Plan';
  return null;
}
