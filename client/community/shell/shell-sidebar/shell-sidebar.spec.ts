import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { ViewHarness, community, withCommunities } from '../main-page/testing/view-harness';
import { HOME_ENTRY } from '../shell-entries';
import { ShellState } from '../shell-state';
import { ShellSidebar } from './shell-sidebar';

type Mode = 'admin' | 'creating' | 'profile' | 'notifications' | 'communityHome' | 'dm';

const TOPS = ['app-admin-switcher', 'app-community-switcher'];
const BODIES = [
  'app-setup-steps',
  'app-admin-navigation-menu',
  'app-my-communities',
  'app-conversation-list',
  'app-channel-list',
];

function enter(shell: ShellState, modes: readonly Mode[], inCommunity: boolean): void {
  const entries = withCommunities(shell, [community('a', { userRole: 3 })]);
  shell.selectedCommunity.set(inCommunity ? entries[0] : HOME_ENTRY);
  shell.adminMode.set(modes.includes('admin'));
  shell.creatingCommunity.set(modes.includes('creating'));
  shell.profileMode.set(modes.includes('profile'));
  shell.notificationsMode.set(modes.includes('notifications'));
  shell.communityHomeMode.set(modes.includes('communityHome'));
  shell.dm.dmMode.set(modes.includes('dm'));
}

async function openSidebar(modes: readonly Mode[], inCommunity: boolean) {
  const sidebar = await ViewHarness.open(ShellSidebar, '/app', (shell) => enter(shell, modes, inCommunity));
  const shown = (tags: string[]) => tags.filter((tag) => sidebar.element.querySelector(tag));
  return { sidebar, tops: () => shown(TOPS), bodies: () => shown(BODIES) };
}

describe('ShellSidebar', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each<[string, Mode[], boolean, string[], string]>([
    ['creating a community', ['admin', 'creating'], true, [], 'app-setup-steps'],
    ['administration', ['admin'], true, ['app-admin-switcher'], 'app-admin-navigation-menu'],
    ['discovery', [], false, [], 'app-my-communities'],
    ['profile with a community selected', ['profile'], true, ['app-community-switcher'], 'app-my-communities'],
    ['notifications without one', ['notifications'], false, [], 'app-my-communities'],
    ['direct messages', ['dm'], true, [], 'app-conversation-list'],
    ['a community home', ['communityHome'], true, ['app-community-switcher'], 'app-channel-list'],
    ['a room of a community', [], true, ['app-community-switcher'], 'app-channel-list'],
  ])('in %s shows top %j and body %s', async (_, modes, inCommunity, top, body) => {
    const { tops, bodies } = await openSidebar(modes, inCommunity);
    expect(tops()).toEqual(top);
    expect(bodies()).toEqual([body]);
  });

  it.each<[string, Mode[], number, string, 'leaveAdminMode' | 'enterAdminMode']>([
    ['administration', ['admin'], 3, 'Back to Discover', 'leaveAdminMode'],
    ['an owner elsewhere', [], 3, 'Backstage Admin', 'enterAdminMode'],
    ['an administrator elsewhere', [], 2, 'Backstage Admin', 'enterAdminMode'],
    ['a paid member', [], 1, 'Create A Community', 'enterAdminMode'],
  ])('the foot button of %s says %j', async (_, modes, role, label, action) => {
    const { sidebar } = await openSidebar(modes, false);
    sidebar.shell.ownedCommunities.set([community('a', { userRole: role as 1 | 2 | 3 })]);
    await sidebar.settle();
    const spy = vi.spyOn(sidebar.shell, action).mockImplementation(() => undefined);
    await sidebar.click(label);
    expect(spy).toHaveBeenCalledOnce();
  });

  it.each([
    ['1.4.2', ['v1.4.2']],
    [null, []],
  ])('shows the host version %j', async (version, shown) => {
    vi.spyOn(DesktopBridgeService.prototype, 'appVersion').mockResolvedValue(version);
    const { sidebar } = await openSidebar([], false);
    await sidebar.settle();
    expect(sidebar.texts('.version')).toEqual(shown);
  });
});
