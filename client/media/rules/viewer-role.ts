import { CommunityRole } from '../../api/records/community';

// The video view once named the role instead of numbering it; both forms mean the same roles.
const ROLE_NAMES: Readonly<Record<string, CommunityRole>> = { member: 0, paidmember: 1, admin: 2, owner: 3 };

/** The viewer's role as the integer every page compares; anything unknown is a plain member. */
export function viewerRole(value: CommunityRole | number | string | null | undefined): CommunityRole {
  if (typeof value === 'number')
    return value >= 0 && value <= 3 && Number.isInteger(value) ? (value as CommunityRole) : 0;
  if (typeof value === 'string') return ROLE_NAMES[value.trim().toLowerCase()] ?? 0;
  return 0;
}
