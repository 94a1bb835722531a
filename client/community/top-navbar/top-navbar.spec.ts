import { TestBed } from '@angular/core/testing';
import { User } from '../../api/records/account';
import { HOST_MARKER, HostCommand } from '../../foundation/desktop-bridge/host-channel';
import { PageHarness } from '../../foundation/testing/page-harness';
import { WindowControls } from '../../foundation/window-controls/window-controls';
import { NotificationService } from '../../realtime/notifications/notification-service';
import { TopNavbar } from './top-navbar';

const ADA: User = { id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b', email: 'ada@example.com', firstName: 'Ada' };

function signIn(user: User | null): void {
  if (!user) return;
  localStorage.setItem('auth_token', 'access');
  localStorage.setItem('auth_refresh_token', 'refresh');
  localStorage.setItem('current_user', JSON.stringify(user));
}

function installHost() {
  const invoke = vi.fn(async (command: string) => (command === HostCommand.windowIsMaximized ? false : null));
  (window as unknown as Record<string, unknown>)[HOST_MARKER] = { invoke, listen: () => () => undefined };
  return () => invoke.mock.calls.map(([command]) => command);
}

async function openBar(url: string, user: User | null = ADA) {
  signIn(user);
  const page = await PageHarness.open(TopNavbar, url);
  const links = (selector: string) =>
    [...page.element.querySelectorAll<HTMLAnchorElement>(`${selector} a`)].map((a) => [
      a.textContent?.trim(),
      a.getAttribute('href'),
    ]);
  return { page, links, bar: page.element.querySelector<HTMLElement>('.bar')! };
}

describe('TopNavbar', () => {
  // Another spec file of the same run may have left a session behind.
  beforeEach(() => localStorage.clear());

  afterEach(() => {
    localStorage.clear();
    delete (window as unknown as Record<string, unknown>)[HOST_MARKER];
  });

  it.each<[string, User | null, string, string[][]]>([
    [
      'a visitor',
      null,
      '/',
      [
        ['Log In', '/login'],
        ['Sign Up', '/register'],
      ],
    ],
    ['a member', ADA, '/app', []],
    ['the operator', { ...ADA, masterAccess: true }, '/app', [['Master Admin', '/master-admin']]],
  ])('offers %s the right home and end items', async (_case, user, home, endLinks) => {
    const { page, links } = await openBar('/c/club', user);
    expect(page.element.querySelector('a.logo')?.getAttribute('href')).toBe(home);
    expect(links('.end')).toEqual(endLinks);
    expect(page.element.querySelector('app-notification-bell') !== null).toBe(user !== null);
    expect(page.element.querySelector('app-user-menu') !== null).toBe(user !== null);
  });

  it.each([
    ['/app', "What's New"],
    ['/app?tab=feed', "What's New"],
    ['/app/explore/search', 'Discover'],
    ['/app/my-communities', 'My Communities'],
    ['/app/notifications', null],
  ])('at %s marks %j as the current page', async (url, current) => {
    const { page, links } = await openBar(url);
    expect(links('nav')).toEqual([
      ['Discover', '/app/explore'],
      ["What's New", '/app'],
      ['My Communities', '/app/my-communities'],
    ]);
    const marked = [...page.element.querySelectorAll('nav a[aria-current="page"]')].map((a) => a.textContent?.trim());
    expect(marked).toEqual(current ? [current] : []);
  });

  it('publishes a centre item before following it', async () => {
    const { page } = await openBar('/app/notifications');
    const published: [string, string][] = [];
    TestBed.inject(NotificationService).navLinkClicked$.subscribe((path) => published.push([path, page.router.url]));
    page.element.querySelector<HTMLAnchorElement>('nav a[href="/app/my-communities"]')!.click();
    await page.settle();
    expect(published).toEqual([['/app/my-communities', '/app/notifications']]);
    expect(page.router.url).toBe('/app/my-communities');
  });

  it('offers the sidebar button only when asked, and reports its presses', async () => {
    const { page } = await openBar('/app');
    const pressed = vi.fn();
    page.fixture.componentInstance.sidebarToggle.subscribe(pressed);
    const toggle = () => page.element.querySelector<HTMLButtonElement>('button[aria-label="Toggle sidebar"]');
    toggle()!.click();
    expect(pressed).toHaveBeenCalledTimes(1);
    page.fixture.componentRef.setInput('showSidebarToggle', false);
    await page.settle();
    expect(toggle()).toBeNull();
  });

  describe('drop-downs', () => {
    async function openBoth() {
      const { page } = await openBar('/app');
      TestBed.inject(NotificationService).setNotifications([
        { id: 'n1', type: 'mention', title: 'Hi', isUnread: true },
      ]);
      const bell = page.element.querySelector<HTMLButtonElement>('button.bell')!;
      const user = page.element.querySelector<HTMLButtonElement>('button.user-button')!;
      const press = async (target: EventTarget, event: Event) => {
        target.dispatchEvent(event);
        await page.settle();
      };
      const expanded = () => [bell, user].map((b) => b.getAttribute('aria-expanded'));
      const panels = () => page.element.querySelectorAll('[role="dialog"], [role="menu"]').length;
      return { page, bell, user, press, expanded, panels };
    }

    it('lets only one be open, and closes it on a click outside', async () => {
      const { bell, user, press, expanded, panels, page } = await openBoth();
      await press(bell, new MouseEvent('click', { bubbles: true }));
      expect(expanded()).toEqual(['true', 'false']);
      await press(user, new MouseEvent('click', { bubbles: true }));
      expect(expanded()).toEqual(['false', 'true']);
      expect(panels()).toBe(1);
      await press(page.element.querySelector('[role="menu"] .who')!, new MouseEvent('click', { bubbles: true }));
      expect(expanded()).toEqual(['false', 'true']);
      await press(document.body, new MouseEvent('click', { bubbles: true }));
      expect(expanded()).toEqual(['false', 'false']);
      expect(panels()).toBe(0);
    });

    it.each([
      ['the bell', 0],
      ['the user menu', 1],
    ])('closes %s on Escape and gives its button the focus back', async (_case, which) => {
      const { bell, user, press, expanded, page } = await openBoth();
      const button = [bell, user][which];
      await press(button, new MouseEvent('click', { bubbles: true }));
      const panel = page.element.querySelector<HTMLElement>('[role="dialog"], [role="menu"]')!;
      await press(panel, new KeyboardEvent('keydown', { key: 'ArrowDown', bubbles: true }));
      expect(panel.contains(document.activeElement)).toBe(true);
      await press(document.activeElement!, new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      expect(expanded()).toEqual(['false', 'false']);
      expect(document.activeElement).toBe(button);
    });
  });

  describe('in the desktop host', () => {
    it('carries the window buttons, and the floating ones stand aside while it shows', async () => {
      installHost();
      const { page } = await openBar('/c/club', null);
      const floating = TestBed.createComponent(WindowControls);
      await floating.whenStable();
      const titles = (element: HTMLElement) =>
        [...element.querySelectorAll('app-window-buttons button')].map((b) => b.getAttribute('title'));
      expect(titles(page.element)).toEqual(['Minimize', 'Maximize', 'Close']);
      expect(titles(floating.nativeElement)).toEqual([]);
      page.fixture.destroy();
      await floating.whenStable();
      expect(titles(floating.nativeElement)).toEqual(['Minimize', 'Maximize', 'Close']);
    });

    it('shows no window buttons outside it', async () => {
      const { page } = await openBar('/app');
      expect(page.element.querySelector('app-window-buttons')).toBeNull();
    });

    it.each([
      ['mousedown', '.bar', { button: 0 }, HostCommand.windowStartDragging],
      ['mousedown', '.bar', { button: 2 }, null],
      ['mousedown', '.bar', { button: 0, detail: 2 }, null],
      ['mousedown', 'nav a', { button: 0 }, null],
      ['mousedown', 'app-notification-bell', { button: 0 }, null],
      ['dblclick', '.bar', {}, HostCommand.windowMaximize],
      ['dblclick', '.logo img', {}, null],
    ])('a %s on %s with %j sends %s', async (type, selector, init, command) => {
      const commands = installHost();
      const { page } = await openBar('/app');
      const before = commands().length;
      page.element.querySelector(selector)!.dispatchEvent(new MouseEvent(type, { bubbles: true, ...init }));
      await page.settle();
      const sent = commands()
        .slice(before)
        .filter((c) => c !== HostCommand.windowIsMaximized);
      expect(sent).toEqual(command ? [command] : []);
    });
  });
});
