import { BillingPlan } from '../api/records/billing-plan';
import { DigitalProduct, ShopContentItem } from '../api/records/commerce';
import { HomePayload } from '../community/home/home-record';

/** The home payload with what the plans, the shop and the upgrade page read of it. */
export interface CommerceHome extends HomePayload {
  readonly plans?: readonly BillingPlan[];
  readonly userBillingPlanId?: string | null;
  readonly userHasSubscription?: boolean;
  readonly userHasUsedTrial?: boolean;
  readonly digitalProducts?: readonly DigitalProduct[];
  readonly shopContentItems?: readonly ShopContentItem[];
  readonly bannerColor?: string | null;
  readonly iconUrl?: string | null;
}

export type { DigitalProduct, ShopContentItem };

/** The viewer's standing in a community, as the plan cards decide on it. */
export interface Standing {
  readonly isMember: boolean;
  /** 0 member, 1 paid member, 2 administrator, 3 owner. */
  readonly role: number;
  /** The plan of the viewer's subscription, when known. */
  readonly planId: string | null;
  readonly hasSubscription: boolean;
  readonly usedTrial: boolean;
}

export function standingOf(home: CommerceHome): Standing {
  return {
    isMember: home.isMember === true,
    role: typeof home.userRole === 'number' ? home.userRole : 0,
    planId: home.userBillingPlanId || null,
    hasSubscription: home.userHasSubscription === true,
    usedTrial: home.userHasUsedTrial === true,
  };
}
