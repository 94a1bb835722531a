import { BillingPlan } from '../../api/records/billing-plan';
import { Standing } from '../commerce-home';
import { PlanAction, offeredTrial } from '../plans/plan-actions';

const ADMIN_ROLE = 2;
const PAID_MEMBER_ROLE = 1;

type ActionPlan = Pick<BillingPlan, 'id' | 'isFree' | 'trialDays'>;

/**
 * The landing page's plan action. Someone who pays already is shown "Subscribed": a second
 * checkout would start a second subscription for the same community.
 */
export function landingAction(plan: ActionPlan, viewer: Standing, compact = false): PlanAction {
  if (plan.isFree) {
    if (!viewer.isMember) return { kind: 'join', label: 'Join Free' };
    return compact ? { kind: 'none' } : { kind: 'mark', label: 'Current Plan' };
  }
  if (viewer.role === PAID_MEMBER_ROLE || viewer.hasSubscription) return { kind: 'mark', label: 'Subscribed' };
  if (viewer.role >= ADMIN_ROLE) return { kind: 'none' };
  const trial = offeredTrial(plan, viewer);
  if (compact) return { kind: 'subscribe', label: trial ? `Start ${trial}-day trial` : 'Subscribe', trial: null };
  return { kind: 'subscribe', label: trial ? `Start ${trial}-day free trial` : 'Subscribe Now', trial: null };
}

/** The trial line of a landing card: every paid plan with a trial shows it. */
export function landingTrialLine(plan: ActionPlan): number | null {
  return !plan.isFree && (plan.trialDays ?? 0) > 0 ? (plan.trialDays as number) : null;
}

/** The landing page's tabs; "membership" and "about" are always there. */
export type LandingTab = 'getting-started' | 'posts' | 'courses' | 'files' | 'chat' | 'events' | 'membership' | 'about';

interface TabFacts {
  readonly hasWelcomePages?: boolean;
  readonly welcomePage?: unknown;
  readonly courses?: readonly unknown[];
  readonly fileFolders?: readonly unknown[];
  readonly chatRooms?: readonly unknown[];
  readonly events?: readonly unknown[];
}

const TAB_LABELS: Record<LandingTab, string> = {
  'getting-started': 'Getting Started',
  posts: 'Posts',
  courses: 'Courses',
  files: 'Files',
  chat: 'Chat',
  events: 'Events',
  membership: 'Membership',
  about: 'About',
};

export function landingTabs(home: TabFacts): { id: LandingTab; label: string }[] {
  const shown: Record<LandingTab, boolean> = {
    'getting-started': !!home.hasWelcomePages && !!home.welcomePage,
    posts: true,
    courses: !!home.courses?.length,
    files: !!home.fileFolders?.length,
    chat: !!home.chatRooms?.length,
    events: !!home.events?.length,
    membership: true,
    about: true,
  };
  return (Object.keys(TAB_LABELS) as LandingTab[])
    .filter((tab) => shown[tab])
    .map((tab) => ({ id: tab, label: TAB_LABELS[tab] }));
}

/** The page description for search engines and link previews. */
export function landingDescription(home: {
  readonly name: string;
  readonly description?: string | null;
  readonly ownerName?: string | null;
}): string {
  return home.description || `Join ${home.name} on Cloverhub — a community by ${home.ownerName ?? ''}.`;
}
