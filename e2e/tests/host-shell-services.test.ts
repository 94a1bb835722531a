import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { WebDriver } from 'selenium-webdriver';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import { busCall, FakeDesktopServices, windowTitles } from '../support/desktop-services.ts';
import { stopAll } from '../support/processes.ts';

const ITEM = 'org.kde.StatusNotifierItem';

// Runs in the page: invokes a command and settles with { ok, value } or { ok: false, error }.
const INVOKE = `const done = arguments[arguments.length - 1];
  window.__CLOVERHUB_HOST__.invoke(arguments[0], arguments[1] ?? undefined).then(
    (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error.message) }));`;

type Answer = { ok: boolean; value?: unknown; error?: string };

describe('desktop host shell services', () => {
  let display: string;
  let driver: WebDriver;
  let services: FakeDesktopServices;
  /** The tray item's bus name and the host's own address on the bus. */
  let item: { service: string; host: string };

  const invoke = (command: string, args?: unknown) => driver.executeAsyncScript<Answer>(INVOKE, command, args ?? null);
  const visibility = () => driver.executeScript<string>('return document.visibilityState');
  const itemProperty = (name: string) =>
    busCall(item.service, '/StatusNotifierItem', 'org.freedesktop.DBus.Properties.Get', ITEM, name);

  before(async () => {
    ({ display } = await startDisplay());
    services = await FakeDesktopServices.start();
    driver = await openDesktopHost(display, desktopEnv(display));
    await driver.wait(() => driver.executeScript('return !!window.__CLOVERHUB_HOST__'), 15_000);
    const registered = await services.waitFor((e) => e.event === 'item');
    item = { service: String(registered['service']), host: String(registered['sender']) };
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('brings the window forward on a notification click and tells the page its tag', async () => {
    await driver.executeScript(`window.__clicks = [];
      window.__CLOVERHUB_HOST__.listen('notification.clicked', (payload) => window.__clicks.push(payload));`);
    const clicks = () => driver.executeScript<unknown[]>('return window.__clicks');
    const hide = async () => {
      assert.deepEqual(await invoke('window.hide'), { ok: true, value: null });
      await waitUntil(async () => (await visibility()) === 'hidden');
    };
    const notify = async (args: object) => {
      assert.deepEqual(await invoke('notification.show', { title: 'New message', body: 'Hello', ...args }), {
        ok: true,
        value: null,
      });
    };

    await hide();
    await notify({ tag: 'chat:7' });
    const clicked = await services.invokeNotificationAction('default');
    await waitUntil(async () => (await clicks()).length === 1);
    assert.deepEqual(await clicks(), [{ tag: 'chat:7' }]);
    await waitUntil(async () => (await visibility()) === 'visible');

    // Another program names the clicked notification's number, to everyone and to the host
    // alone; neither report is the notification server's.
    await hide();
    for (const dest of [[], ['--dest', item.host]]) {
      await promisify(execFile)('gdbus', [
        'emit',
        '--session',
        ...dest,
        '--object-path',
        '/org/freedesktop/Notifications',
        '--signal',
        'org.freedesktop.Notifications.ActionInvoked',
        `uint32 ${clicked}`,
        'default',
      ]);
    }
    // A notification without a tag only brings the window forward.
    await notify({});
    await services.invokeNotificationAction('default');
    await waitUntil(async () => (await visibility()) === 'visible');
    await notify({ tag: 'chat:8' });
    await services.invokeNotificationAction('default');
    await waitUntil(async () => (await clicks()).length >= 2);
    assert.deepEqual(await clicks(), [{ tag: 'chat:7' }, { tag: 'chat:8' }]);

    const refused = await invoke('notification.show', { title: 'x', tag: 't'.repeat(257) });
    assert.deepEqual(refused, { ok: false, error: 'notification.show: "tag" is longer than 256 bytes' });
  });

  it('shows the unread count in the window title and asks for attention in the tray', async () => {
    const titled = async (title: string) => {
      await waitUntil(async () => (await windowTitles(display)).includes(title));
    };
    await titled('Cloverhub');
    const plainIcon = await itemProperty('IconPixmap');
    const seen = services.events.length;

    assert.deepEqual(await invoke('app.setUnreadCount', { count: 3 }), { ok: true, value: null });
    await titled('(3) Cloverhub');
    await services.waitFor((e) => e.event === 'attention-icon', seen);
    await services.waitFor((e) => e.event === 'status' && e['status'] === 'NeedsAttention', seen);
    assert.match(await itemProperty('Status'), /'NeedsAttention'/);
    const attentionIcon = await itemProperty('AttentionIconPixmap');
    assert.ok(attentionIcon.length > 1000 && attentionIcon !== plainIcon, 'the attention image is the marked icon');

    assert.deepEqual(await invoke('app.setUnreadCount', { count: -1 }), {
      ok: false,
      error: 'app.setUnreadCount: "count" must not be negative',
    });
    assert.deepEqual(await invoke('app.setUnreadCount', { count: 0 }), { ok: true, value: null });
    await titled('Cloverhub');
    await services.waitFor((e) => e.event === 'status' && e['status'] === 'Active', seen);
    assert.match(await itemProperty('Status'), /'Active'/);
    assert.ok(!(await windowTitles(display)).includes('(3) Cloverhub'));
  });
});

async function waitUntil(condition: () => boolean | Promise<boolean>, timeout = 10_000): Promise<void> {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
