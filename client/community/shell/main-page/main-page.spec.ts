import { ViewHarness, community, withCommunities } from './testing/view-harness';
import { ShellState } from '../shell-state';
import { MainPage } from './main-page';

async function openShell(url: string) {
  const page = await ViewHarness.open(MainPage, url);
  const shell = page.fixture.debugElement.injector.get(ShellState);
  const has = (selector: string) => page.element.querySelector(selector) !== null;
  return { page, shell, has };
}

describe('MainPage', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['/app/admin/members', true],
    ['/app/admin/create-community', false],
    ['/app/admin/content/new', false],
    ['/app/admin/content/edit/p1', false],
    ['/app/explore', false],
  ])('at %s shows the administration header: %s', async (url, shown) => {
    const { has } = await openShell(url);
    expect(has('app-admin-header')).toBe(shown);
  });

  it('keeps the routed page in place while the room or conversation view covers it', async () => {
    const { page, shell, has } = await openShell('/app');
    const content = page.element.querySelector<HTMLElement>('.content')!;
    expect([content.hidden, has('app-room-view'), has('app-dm-view')]).toEqual([false, false, false]);

    shell.selectedCommunity.set(withCommunities(shell, [community('c1')])[0]);
    await page.settle();
    expect(shell.contentView()).toBe('room');
    expect([content.hidden, has('app-room-view'), has('app-dm-view')]).toEqual([true, true, false]);

    shell.dm.dmMode.set(true);
    await page.settle();
    expect([content.hidden, has('app-room-view'), has('app-dm-view')]).toEqual([true, false, true]);
    expect(page.element.querySelector('.content router-outlet')).not.toBeNull();
  });

  it('lays a dimming layer behind the narrow-window sidebar that puts it away', async () => {
    const { page, shell, has } = await openShell('/app');
    expect(has('.scrim')).toBe(false);
    shell.mobileSidebarOpen.set(true);
    await page.settle();
    expect(page.element.querySelector('.panels')!.classList).toContain('open');
    page.element.querySelector<HTMLElement>('.scrim')!.click();
    await page.settle();
    expect(shell.mobileSidebarOpen()).toBe(false);
    expect(has('.scrim')).toBe(false);
  });

  it('has one main region and labelled navigation for the top bar, the rail and the sidebar', async () => {
    const { page } = await openShell('/app');
    expect(page.element.querySelectorAll('main')).toHaveLength(1);
    expect([...page.element.querySelectorAll('nav')].map((nav) => nav.getAttribute('aria-label'))).toEqual([
      'Main',
      'Communities',
      'Sidebar',
    ]);
  });
});
