import { ExploreHarness, FakeShell, community, gid } from '../testing/explore-harness';
import { ExplorePage } from './explore-page';

const GAMING = community(gid(1), 'Pixel Guild', { category: 'Gaming', memberCount: 24, description: 'Retro games' });
const LOWER = community(gid(2), 'Lower Case', { category: 'gaming', memberCount: 1500 });
const RUNNERS = community(gid(3), 'Harbour Runners', { category: 'Fitness & Health', bannerColor: '#123456' });
const BROWSE = {
  success: true,
  categories: [
    { name: 'Gaming', communityCount: 2 },
    { name: 'Astronomy', communityCount: 1 },
  ],
  communities: [GAMING, LOWER, RUNNERS],
};

async function opened(shell = new FakeShell(), answer: object = BROWSE) {
  const page = await ExploreHarness.open(ExplorePage, shell);
  expect(page.texts('.status')).toEqual(['Loading categories...']);
  await page.answer('GET', '/community/browse', answer);
  return page;
}

const rowOf = (page: ExploreHarness<ExplorePage>, name: string) =>
  [...page.root.querySelectorAll('.row')].find((row) => row.querySelector('.name')!.textContent!.trim() === name)!;

describe('ExplorePage', () => {
  it('lists categories and every community with its label and member figure', async () => {
    const page = await opened();
    expect(page.texts('.category-name')).toEqual(['Gaming', 'Astronomy']);
    expect(page.texts('.category-count')).toEqual(['2 communities', '1 community']);
    expect(page.texts('h2')).toEqual(['All Communities']);
    expect(page.texts('.name')).toEqual(['Pixel Guild', 'Lower Case', 'Harbour Runners']);
    expect(page.texts('.label')).toEqual(['Gaming', 'gaming', 'Fitness & Health']);
    expect(page.texts('.members')).toEqual(['⭐ Rising Star', '1.5K', '30']);
    expect(page.root.querySelector('.open')!.getAttribute('href')).toBe(`/app/community/${gid(1)}`);
    const tiles = [...page.root.querySelectorAll<HTMLElement>('span.tile')].map((t) => t.style.background);
    expect(tiles[2]).toBe('rgb(18, 52, 86)');
    expect(tiles[0]).toContain('rgb(240, 147, 251)');
  });

  it('filters by the exact category name and clears the filter', async () => {
    const page = await opened();
    await page.click(page.root.querySelector('.category'));
    expect(page.root.querySelector('.category')!.getAttribute('aria-pressed')).toBe('true');
    expect(page.texts('h2')).toEqual(['Gaming']);
    expect(page.texts('.badge')).toEqual(['1 community']);
    expect(page.texts('.name')).toEqual(['Pixel Guild']);

    await page.click(page.root.querySelectorAll('.category')[1]);
    expect(page.texts('.empty')).toEqual(['No communities in this category yet.']);

    await page.click(page.root.querySelector('.clear'));
    expect(page.texts('h2')).toEqual(['All Communities']);
  });

  it('shows only its header when the listing fails', async () => {
    const page = await ExploreHarness.open(ExplorePage);
    await page.answer('GET', '/community/browse', { message: 'down' }, 500);
    expect(page.texts('h1, h2, .status, .name')).toEqual(['Explore Categories']);
  });

  it('joins a free community, reloads the rail and opens it', async () => {
    const shell = new FakeShell();
    const page = await opened(shell);
    const navigate = vi.spyOn(page.router, 'navigateByUrl');
    await page.click(rowOf(page, 'Pixel Guild').querySelector('.join'));
    expect(page.texts('.join', rowOf(page, 'Pixel Guild'))).toEqual(['Joining...']);
    await page.answer('POST', `/community/${gid(1)}/join`, { success: true, message: 'Welcome to Pixel Guild!' });
    expect(shell.reloads).toBe(1);
    expect(navigate).toHaveBeenCalledWith(`/app/community/${gid(1)}`);
  });

  it.each([
    ['the answer message', 200, { success: false, message: 'Closed for now' }, 'Closed for now'],
    [
      'the error body message',
      403,
      { message: 'You have been blocked from this community.' },
      'You have been blocked from this community.',
    ],
    ['the fixed text', 500, {}, 'Failed to join community'],
  ])('shows a refusal with %s on the row and stays', async (_case, status, body, message) => {
    const shell = new FakeShell();
    const page = await opened(shell);
    const navigate = vi.spyOn(page.router, 'navigateByUrl');
    await page.click(rowOf(page, 'Lower Case').querySelector('.join'));
    await page.answer('POST', `/community/${gid(2)}/join`, body, status);
    expect(page.texts('[role=alert]', rowOf(page, 'Lower Case'))).toEqual([message]);
    expect(page.texts('[role=alert]')).toHaveLength(1);
    expect(page.root.querySelector<HTMLButtonElement>('.join')!.disabled).toBe(false);
    expect(shell.reloads).toBe(0);
    expect(navigate).not.toHaveBeenCalled();
  });

  it('takes a paid choice to the plans without a join call', async () => {
    const page = await opened();
    const navigate = vi.spyOn(page.router, 'navigateByUrl');
    await page.click(rowOf(page, 'Pixel Guild').querySelector('.plans'));
    page.backend.expectNone(() => true);
    expect(navigate).toHaveBeenCalledWith(`/app/community/${gid(1)}?tab=membership`);
  });

  it('marks communities the user is in and offers no join there', async () => {
    const shell = new FakeShell();
    shell.memberOf(RUNNERS);
    const page = await opened(shell);
    const row = rowOf(page, 'Harbour Runners');
    expect(page.texts('.joined', row)).toEqual(['Joined']);
    expect(row.querySelector('.join, .plans')).toBeNull();
    expect(rowOf(page, 'Pixel Guild').querySelector('.join')!.getAttribute('aria-label')).toBe(
      'Join Pixel Guild for free',
    );
  });
});
