import { ExploreHarness, community, gid } from '../testing/explore-harness';
import { MyCommunitiesPage } from './my-communities-page';

async function opened(status: number, body: object) {
  const page = await ExploreHarness.open(MyCommunitiesPage);
  expect(page.texts('.status')).toEqual(['Loading your communities...']);
  await page.answer('GET', '/community/mine', body, status);
  return page;
}

describe('MyCommunitiesPage', () => {
  it('shows paid memberships first with role badges, then free ones', async () => {
    const page = await opened(200, {
      success: true,
      communities: [
        community(gid(1), 'Harbour Runners', { userRole: 0, memberCount: 1000, category: 'Sports' }),
        community(gid(2), 'Analytical Engines', { userRole: 3, memberCount: 24, bannerUrl: '/b.png' }),
        community(gid(3), '', { userRole: 1 }),
      ],
    });
    expect(page.texts('h2')).toEqual(['Premium Memberships 2', 'Free Memberships 1']);
    expect(page.texts('.name')).toEqual(['Analytical Engines', '', 'Harbour Runners']);
    expect(page.texts('.role')).toEqual(['Owner', 'Member', 'Free']);
    expect(page.texts('.members')).toEqual(['⭐ Rising Star', '30 members', '1K members']);
    expect(page.texts('.category')).toEqual(['Sports']);
    const cards = [...page.root.querySelectorAll<HTMLAnchorElement>('a.card')];
    expect(cards.map((a) => a.getAttribute('href'))).toEqual([2, 3, 1].map((n) => `/app/community/${gid(n)}`));
    // A nameless community falls back to the gradient of "A", and its tile to "?".
    expect(cards[1].querySelector<HTMLElement>('.banner')!.style.background).toContain('rgb(240, 147, 251)');
    expect(page.texts('span.tile', cards[1])).toEqual(['?']);
    expect(cards[0].querySelector('img.banner-image')!.getAttribute('src')).toBe('/b.png');
  });

  it.each([
    ['an empty list', 200, { success: true, communities: [] }],
    ['a failed request', 500, { message: 'down' }],
  ])('offers Explore after %s', async (_case, status, body) => {
    const page = await opened(status, body);
    expect(page.texts('h2')).toEqual(['No Communities Yet']);
    expect(page.root.querySelector('a.explore')!.getAttribute('href')).toBe('/app/explore');
    expect(page.root.querySelector('.cards')).toBeNull();
  });
});
