import { Community, CommunityRole } from '../../api/records/community';
import { memberLine, membershipSections, roleBadge } from './membership-sections';

const of = (id: string, userRole?: CommunityRole | null): Community => ({ id, name: id, userRole });

describe('membership sections', () => {
  it('splits premium from free, keeping the service order', () => {
    const sections = membershipSections([of('a', 3), of('b'), of('c', 1), of('d', 0), of('e', 2), of('f', null)]);
    expect(sections.premium.map((c) => c.id)).toEqual(['a', 'c', 'e']);
    expect(sections.free.map((c) => c.id)).toEqual(['b', 'd', 'f']);
  });

  it.each([
    [undefined, 'Member', 'free'],
    [0, 'Member', 'free'],
    [1, 'Member', 'paid'],
    [2, 'Admin', 'admin'],
    [3, 'Owner', 'owner'],
  ] as const)('role %s reads %s', (role, label, roleClass) => {
    expect(roleBadge(of('x', role))).toEqual({ label, roleClass });
  });

  it.each([
    [24, '⭐ Rising Star'],
    [25, '25 members'],
    [1000, '1K members'],
    [12345, '12.3K members'],
    [undefined, ''],
  ])('%s members read %j', (count, line) => {
    expect(memberLine(count)).toBe(line);
  });
});
