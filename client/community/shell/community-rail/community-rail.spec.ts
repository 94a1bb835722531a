import { DmConversation } from '../../../api/records/direct-message';
import { ViewHarness, community, withCommunities } from '../main-page/testing/view-harness';
import { ShellState } from '../shell-state';
import { CommunityRail } from './community-rail';

const ACTIONS = ['selectCommunity', 'openCommunityHome', 'openExplore', 'enterDmMode'] as const;
const COMMUNITIES = [community('a', { memberCount: 3 }), community('b'), community('c')];

function conversations(unread: number): DmConversation[] {
  return Array.from({ length: unread }, (_, at) => ({
    id: `dm-${at}`,
    conversationId: `room-${at}`,
    otherUser: { userId: `u${at}`, firstName: 'Grace', lastName: 'Hopper' },
    hasUnread: true,
  }));
}

async function openRail(prepare: (shell: ShellState) => void = () => undefined) {
  const rail = await ViewHarness.open(CommunityRail, '/app', (shell) => {
    withCommunities(shell, COMMUNITIES);
    prepare(shell);
  });
  const names = () => rail.texts('button.row');
  return { rail, names };
}

describe('CommunityRail', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [0, [], 'Direct Messages Private'],
    [3, ['3 unread'], 'Direct Messages Private 3 unread'],
    [9, ['9 unread'], 'Direct Messages Private 9 unread'],
    [10, ['9+ unread'], 'Direct Messages Private 9+ unread'],
  ])(
    'stacks Explore, the communities upwards from the first, then direct messages with %i unread',
    async (unread, badge, dm) => {
      const { rail, names } = await openRail((shell) => shell.dm.conversations.set(conversations(unread)));
      expect(names()).toEqual([
        'Explore Communities Discover',
        'Community c',
        'Community b',
        'Community a ⭐ Rising Star',
        dm,
      ]);
      expect(rail.texts('.badge')).toEqual(badge);
    },
  );

  it('tints the selected community and names it selected, but not while direct messages are open', async () => {
    const { rail, names } = await openRail((shell) => shell.selectedCommunity.set(shell.communities()[2]));
    expect(names()).toContain('Community b, selected');
    const selected = rail.element.querySelector<HTMLElement>('button.row.selected')!;
    expect(selected.style.background).toMatch(/^rgba\(\d+, \d+, \d+, 0\.15\)$/);
    rail.shell.dm.dmMode.set(true);
    await rail.settle();
    expect(names()).toEqual([
      'Explore Communities Discover',
      'Community c',
      'Community b',
      'Community a ⭐ Rising Star',
      'Direct Messages Private, selected',
    ]);
  });

  it.each([
    ['Community a ⭐ Rising Star', 'selectCommunity'],
    ['Community b, selected', 'openCommunityHome'],
    ['Explore Communities Discover', 'openExplore'],
    ['Direct Messages Private', 'enterDmMode'],
  ] as const)('a click on %j calls %s', async (name, method) => {
    const { rail } = await openRail((shell) => shell.selectedCommunity.set(shell.communities()[2]));
    const spies = ACTIONS.map(
      (action) => [action, vi.spyOn(rail.shell, action).mockImplementation(() => undefined)] as const,
    );
    await rail.click(name);
    expect(spies.filter(([, spy]) => spy.mock.calls.length > 0).map(([action]) => action)).toEqual([method]);
    if (method === 'selectCommunity')
      expect(rail.shell.selectCommunity).toHaveBeenCalledWith(rail.shell.communities()[1]);
  });

  it.each([
    [2, true],
    [3, true],
    [-3, true],
    [4, false],
    [-40, false],
  ])('a press moved by %i px still clicks: %s', async (moved, clicks) => {
    const { rail } = await openRail();
    const select = vi.spyOn(rail.shell, 'selectCommunity').mockImplementation(() => undefined);
    const rows = rail.element.querySelector<HTMLElement>('.rows')!;
    rows.scrollTop = 100;
    const row = rail.control('Community a ⭐ Rising Star')!;
    row.dispatchEvent(new MouseEvent('mousedown', { button: 0, clientY: 200, bubbles: true }));
    document.dispatchEvent(new MouseEvent('mousemove', { clientY: 200 + moved, bubbles: true }));
    document.dispatchEvent(new MouseEvent('mouseup', { clientY: 200 + moved, bubbles: true }));
    row.click();
    expect(select).toHaveBeenCalledTimes(clicks ? 1 : 0);
    expect(rows.scrollTop).toBe(clicks ? 100 : 100 - moved);
    // The next plain click counts again.
    row.click();
    expect(select).toHaveBeenCalledTimes(clicks ? 2 : 1);
  });

  it('stops following the mouse once it is gone', async () => {
    const { rail } = await openRail();
    const rows = rail.element.querySelector<HTMLElement>('.rows')!;
    rows.scrollTop = 100;
    rail
      .control('Community a ⭐ Rising Star')!
      .dispatchEvent(new MouseEvent('mousedown', { button: 0, clientY: 200, bubbles: true }));
    rail.fixture.destroy();
    document.dispatchEvent(new MouseEvent('mousemove', { clientY: 260, bubbles: true }));
    expect(rows.scrollTop).toBe(100);
  });
});
