import { TestBed } from '@angular/core/testing';
import { Router } from '@angular/router';
import { DesktopBridgeService } from './desktop-bridge-service';
import { HOST_MARKER, HostCommand, HostEvent } from './host-channel';
import { deepLinkPath } from './deep-link-path';
import { installFakeHost, removeFakeHost } from './testing/fake-host';

function bridge(): DesktopBridgeService {
  return TestBed.inject(DesktopBridgeService);
}

describe('deepLinkPath', () => {
  it.each([
    ['cloverhub://app/notifications', '/app/notifications'],
    ['cloverhub://app/community/7?tab=events', '/app/community/7?tab=events'],
    ['https://any-host/c/my-club?ref=x', '/c/my-club?ref=x'],
    ['cloverhub://', '/'],
    ['cloverhub:///app', '//app'],
    ['not a url', null],
  ])('%s → %s', (url, path) => {
    expect(deepLinkPath(url)).toBe(path);
  });
});

describe('DesktopBridgeService', () => {
  afterEach(() => {
    removeFakeHost();
    vi.restoreAllMocks();
  });

  it('answers neutrally outside the host and never touches a channel', async () => {
    const service = bridge();
    const router = { navigateByUrl: vi.fn() } as unknown as Router;
    expect([service.isDesktopHost, service.showWindowControls]).toEqual([false, false]);
    expect(await service.requestNotificationPermission()).toBe(false);
    await service.initNotifications();
    await service.initDeepLinks(router);
    expect(await service.checkForUpdates()).toBeNull();
    expect(service.deepLinksInitialized).toBe(false);
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    service.openUrl('https://pay.example/checkout');
    service.openUrl('javascript:alert(document.cookie)');
    service.navigateToUrl('javascript:alert(1)');
    expect(open.mock.calls).toEqual([['https://pay.example/checkout', '_blank', 'noopener']]);
  });

  it('treats a marker without a command channel as no host', () => {
    (window as unknown as Record<string, unknown>)[HOST_MARKER] = {};
    expect(bridge().isDesktopHost).toBe(false);
  });

  it('opens allowed deep links, blocks the rest, and never logs a query', async () => {
    const host = installFakeHost();
    const navigateByUrl = vi.fn().mockResolvedValue(true);
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const service = bridge();
    await service.initDeepLinks({ navigateByUrl } as unknown as Router);
    await service.initDeepLinks({ navigateByUrl } as unknown as Router);
    expect(host.marker.listen).toHaveBeenCalledOnce();

    host.emit(HostEvent.deepLinkOpened, [
      'cloverhub://app/notifications',
      'cloverhub://reset-password?token=secret-token',
      'cloverhub://pricing',
      'cloverhub://',
      'cloverhub:///app',
    ]);
    expect(navigateByUrl.mock.calls.map(([path]) => path)).toEqual([
      '/app/notifications',
      '/reset-password?token=secret-token',
    ]);
    const written = [...log.mock.calls, ...warn.mock.calls].flat().join(' ');
    expect(written).not.toContain('secret-token');
    expect(warn.mock.calls.map((call) => call.at(-1))).toEqual(['/pricing', '//app']);
  });

  it.each([
    ['an allowed link', 'cloverhub://app/community/7?tab=events', ['/app/community/7?tab=events']],
    ['a link off the allow-list', 'cloverhub://pricing', []],
    ['no link', null, []],
    ['a failure', new Error('host gone'), []],
  ])('opens the launch link after listening, through the allow-list: %s', async (_case, answer, paths) => {
    const host = installFakeHost({ [HostCommand.deepLinkGetCurrent]: answer });
    const navigateByUrl = vi.fn().mockResolvedValue(true);
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await bridge().initDeepLinks({ navigateByUrl } as unknown as Router);

    expect(navigateByUrl.mock.calls.map(([path]) => path)).toEqual(paths);
    expect(host.invoked.map((call) => call.command)).toEqual([HostCommand.deepLinkGetCurrent]);
    // A link handed over while the answer was on its way must find the listener in place.
    expect(host.marker.listen.mock.invocationCallOrder[0]).toBeLessThan(host.marker.invoke.mock.invocationCallOrder[0]);
    host.emit(HostEvent.deepLinkOpened, ['cloverhub://app/notifications']);
    expect(navigateByUrl).toHaveBeenLastCalledWith('/app/notifications');
  });

  it('opens a link that arrives by event and as the launch link twice without failing', async () => {
    const link = 'cloverhub://app/notifications';
    const host = installFakeHost();
    // A second launch hands the link over while the page is still asking for the launch link.
    host.marker.invoke.mockImplementation(async () => {
      host.emit(HostEvent.deepLinkOpened, [link]);
      return link;
    });
    const navigateByUrl = vi.fn().mockResolvedValueOnce(true).mockRejectedValueOnce(new Error('navigation superseded'));
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    await expect(bridge().initDeepLinks({ navigateByUrl } as unknown as Router)).resolves.toBeUndefined();
    expect(navigateByUrl.mock.calls).toEqual([['/app/notifications'], ['/app/notifications']]);
    await vi.waitFor(() => expect(error).toHaveBeenCalledWith('[DesktopHost]', 'Deep link error:', expect.any(Error)));
  });

  it('sends the tag with a notification and hands back only the tags of clicks', async () => {
    const host = installFakeHost({ [HostCommand.notificationIsPermissionGranted]: true });
    vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    const service = bridge();
    await service.initNotifications();
    await service.sendNotification('New message', 'Hello', 'chat:7');
    expect(host.invoked.at(-1)).toEqual({
      command: HostCommand.notificationShow,
      args: { title: 'New message', body: 'Hello', tag: 'chat:7' },
    });

    const tags: string[] = [];
    const stop = service.onNotificationClicked((tag) => tags.push(tag));
    for (const payload of [{ tag: 'chat:7' }, { tag: '' }, { tag: 7 }, {}, null, 'chat:8']) {
      host.emit(HostEvent.notificationClicked, payload);
    }
    stop();
    host.emit(HostEvent.notificationClicked, { tag: 'after stop' });
    expect(tags).toEqual(['chat:7', '']);
  });

  it.each([
    [3, 3],
    [2.7, 2],
    [0, 0],
    [-4, 0],
  ])('tells the host an unread count of %s as %s', async (count, sent) => {
    const host = installFakeHost();
    await bridge().setUnreadCount(count);
    expect(host.invoked).toEqual([{ command: HostCommand.appSetUnreadCount, args: { count: sent } }]);
  });

  it('swallows a refused unread count', async () => {
    installFakeHost({ [HostCommand.appSetUnreadCount]: new Error('app.setUnreadCount: "count" must not be negative') });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(bridge().setUnreadCount(1)).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledOnce();
  });

  it('shows notifications only after permission and while the window is in the background', async () => {
    const host = installFakeHost({
      [HostCommand.notificationIsPermissionGranted]: false,
      [HostCommand.notificationRequestPermission]: 'granted',
    });
    const focused = vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    const service = bridge();

    await service.sendNotification('Before', 'permission');
    await service.initNotifications();
    expect(service.notificationsInitialized).toBe(true);
    focused.mockReturnValue(true);
    await service.sendNotification('Focused', 'window');
    focused.mockReturnValue(false);
    await service.sendNotification('New message', 'Hello');

    expect(host.invoked.filter((call) => call.command === HostCommand.notificationShow)).toEqual([
      { command: HostCommand.notificationShow, args: { title: 'New message', body: 'Hello' } },
    ]);
  });

  it('lets a later start ask again after a refusal, and swallows host failures', async () => {
    installFakeHost({
      [HostCommand.notificationIsPermissionGranted]: new Error('host gone'),
      [HostCommand.shellOpen]: new Error('no browser'),
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const service = bridge();
    await service.initNotifications();
    expect(service.notificationsInitialized).toBe(false);
    await expect(service.openExternal('https://example.com')).resolves.toBeUndefined();
  });

  it('sends outside addresses to the system browser in the host', async () => {
    const host = installFakeHost();
    const service = bridge();
    service.navigateToUrl('https://pay.example/checkout');
    service.openUrl('https://shop.example/file');
    await Promise.resolve();
    expect(host.invoked).toEqual([
      { command: HostCommand.shellOpen, args: { url: 'https://pay.example/checkout' } },
      { command: HostCommand.shellOpen, args: { url: 'https://shop.example/file' } },
    ]);
  });

  it('pre-warms the API origin, dropping the final "/api"', async () => {
    installFakeHost();
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const fetch = vi.spyOn(globalThis, 'fetch').mockResolvedValue(new Response('{}'));
    bridge().prewarmApiConnection();
    await vi.waitFor(() => expect(fetch).toHaveBeenCalled());
    expect(fetch).toHaveBeenCalledWith('http://127.0.0.1:5080/health', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: '{}',
    });
  });

  it.each([
    [
      'an update',
      { version: '1.0.57', body: 'Faster rooms', rawJson: {} },
      { version: '1.0.57', body: 'Faster rooms' },
    ],
    ['an update without notes', { version: '1.0.57', body: null }, { version: '1.0.57', body: null }],
    ['no update', null, null],
    ['a failure', new Error('offline'), null],
  ])('checkForUpdates answers %s', async (_case, answer, update) => {
    installFakeHost({ [HostCommand.updaterCheck]: answer });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await bridge().checkForUpdates()).toEqual(update);
    expect(error.mock.calls).toEqual(answer instanceof Error ? [['[DesktopHost]', 'Update check error:', answer]] : []);
  });

  it.each([
    ['an update', {}, ['updater.check', 'updater.downloadAndInstall', 'process.restart'], false],
    ['no update', { [HostCommand.updaterCheck]: null }, ['updater.check'], false],
    ['a failed check', { [HostCommand.updaterCheck]: new Error('offline') }, ['updater.check'], true],
    [
      'a refused archive',
      { [HostCommand.updaterDownloadAndInstall]: new Error('bad signature') },
      ['updater.check', 'updater.downloadAndInstall'],
      true,
    ],
  ])('downloadAndInstallUpdate after %s', async (_case, answers, sent, failed) => {
    const host = installFakeHost({ [HostCommand.updaterCheck]: { version: '1.0.57' }, ...answers });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(bridge().downloadAndInstallUpdate()).resolves.toBeUndefined();
    expect(host.commands()).toEqual(sent);
    expect(error.mock.calls.map((call) => call[1])).toEqual(failed ? ['Update install error:'] : []);
  });

  it('hands the download progress to the installer while it lasts', async () => {
    const progress: unknown[] = [];
    const host = installFakeHost({
      [HostCommand.updaterDownloadAndInstall]: () => {
        for (const event of [
          { event: 'Started', contentLength: 20 },
          { event: 'Progress', chunkLength: 16 },
          { event: 'Progress', chunkLength: 'x' },
          { event: 'Progress', chunkLength: 4 },
          { event: 'Finished' },
        ]) {
          host.emit(HostEvent.updateProgress, event);
        }
      },
    });
    expect(await bridge().installUpdate((event) => progress.push(event))).toEqual({ kind: 'restarting' });
    expect(progress).toEqual([
      { event: 'Started', contentLength: 20 },
      { event: 'Progress', chunkLength: 16 },
      { event: 'Progress', chunkLength: 4 },
      { event: 'Finished' },
    ]);
    expect(host.listening(HostEvent.updateProgress)).toBe(false);
  });
});
