import { BillingPlan } from '../api/records/billing-plan';
import { HomePayload } from '../community/home/home-record';

/** A product sold in the shop tab. */
export interface DigitalProduct {
  readonly id: string;
  readonly title: string;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  readonly price: number;
  readonly isFree?: boolean;
  readonly isPurchased?: boolean;
  /** 0 a downloadable file, 1 an outside link. */
  readonly deliveryType?: number;
  readonly downloadUrl?: string | null;
  readonly externalUrl?: string | null;
}

/** A single piece of content sold in the shop tab. */
export interface ShopContentItem {
  /** The display name of its kind; the shop groups by it. */
  readonly contentType: string;
  /** The kind as checkout takes it. */
  readonly contentTypeValue: string | number;
  readonly contentId: string;
  readonly title: string;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  readonly price: number;
  readonly isPurchased?: boolean;
}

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
