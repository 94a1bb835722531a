import { Community } from '../../api/records/community';
import { memberFigure } from '../presentation/community-look';
import { roleOf } from '../shell/shell-entries';

/** The badge and style class of a membership card. */
export interface RoleBadge {
  readonly label: string;
  readonly roleClass: 'free' | 'paid' | 'admin' | 'owner';
}

const ROLE_BADGES: readonly RoleBadge[] = [
  { label: 'Member', roleClass: 'free' },
  { label: 'Member', roleClass: 'paid' },
  { label: 'Admin', roleClass: 'admin' },
  { label: 'Owner', roleClass: 'owner' },
];

/** A paid role or more counts as a premium membership. */
const PREMIUM_ROLE = 1;

/** The user's communities split by membership kind, each in the order the service sent them. */
export function membershipSections(communities: readonly Community[]): {
  readonly premium: readonly Community[];
  readonly free: readonly Community[];
} {
  return {
    premium: communities.filter((c) => roleOf(c) >= PREMIUM_ROLE),
    free: communities.filter((c) => roleOf(c) < PREMIUM_ROLE),
  };
}

/** The badge of a premium card; free cards read "Free" whatever the role says. */
export function roleBadge(community: Community): RoleBadge {
  return ROLE_BADGES[roleOf(community)] ?? ROLE_BADGES[0];
}

/** "⭐ Rising Star" below 25 members, else the figure followed by " members"; nothing when unknown. */
export function memberLine(count: number | null | undefined): string {
  const figure = memberFigure(count);
  return !figure || figure.startsWith('⭐') ? figure : `${figure} members`;
}
