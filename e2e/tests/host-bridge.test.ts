import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Server } from 'node:http';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';
import type { WebDriver } from 'selenium-webdriver';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import type { DesktopEnv } from '../support/desktop.ts';
import { busCall, FakeDesktopServices } from '../support/desktop-services.ts';
import { serveOtherOrigin } from '../support/other-origin.ts';
import { paths } from '../support/paths.ts';
import { startProcess, stopAll } from '../support/processes.ts';

// Runs in the page: invokes a command and settles with { ok, value } or { ok: false, error }.
const INVOKE = `const done = arguments[arguments.length - 1];
  window.__CLOVERHUB_HOST__.invoke(arguments[0], arguments[1] ?? undefined).then(
    (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error.message) }));`;

type Answer = { ok: boolean; value?: unknown; error?: string };

describe('desktop host bridge', () => {
  let driver: WebDriver;
  let desktop: DesktopEnv;
  let services: FakeDesktopServices;
  let foreign: Server;
  let foreignOrigin: string;

  const invoke = (command: string, args?: unknown) => driver.executeAsyncScript<Answer>(INVOKE, command, args ?? null);

  before(async () => {
    const { display } = await startDisplay();
    services = await FakeDesktopServices.start();
    ({ server: foreign, origin: foreignOrigin } = await serveOtherOrigin((_request, response) => {
      // A page of another origin that tries every way to the host and reports what it found.
      response.end(`<!doctype html><script>
        const report = { marker: typeof window.__CLOVERHUB_HOST__, webkit: typeof window.webkit };
        try { report.parent = typeof parent.__CLOVERHUB_HOST__; } catch (e) { report.parent = 'blocked'; }
        let answered = false;
        document.addEventListener('cloverhub-host-response', () => { answered = true; });
        document.dispatchEvent(new CustomEvent('cloverhub-host-request', { detail: '1|{"command":"window.hide"}' }));
        setTimeout(() => { report.answered = answered; parent.postMessage(JSON.stringify(report), '*'); }, 500);
      </script>`);
    }));
    desktop = desktopEnv(display);
    driver = await openDesktopHost(display, desktop);
    await driver.wait(() => driver.executeScript('return !!window.__CLOVERHUB_HOST__'), 15_000);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    foreign?.close();
    await stopAll();
  });

  it('marks the page and answers the allowed commands', async () => {
    assert.deepEqual(await invoke('app.version'), { ok: true, value: '1.0.56' });
    assert.deepEqual(await invoke('app.name'), { ok: true, value: 'Cloverhub' });
    assert.deepEqual(await invoke('window.isMaximized'), { ok: true, value: false });
    assert.deepEqual(await invoke('deepLink.getCurrent'), { ok: true, value: null });
    // No release host listens on the test's manifest address; a build-tree copy never installs.
    const check = await invoke('updater.check');
    assert.equal(check.ok, false);
    assert.match(check.error ?? '', /127\.0\.0\.1/);
    assert.deepEqual(await invoke('updater.downloadAndInstall'), {
      ok: false,
      error: 'This copy of Cloverhub does not run from a per-user install, so it cannot update itself.',
    });
    assert.deepEqual(await invoke('window.startDragging'), {
      ok: false,
      error: 'no pointer button is held down over the window',
    });
  });

  it('refuses what is not allowed with an error answer and keeps running', async () => {
    const cases: Array<[string, unknown, string]> = [
      ['fs.readFile', { path: '/etc/passwd' }, 'command not allowed: fs.readFile'],
      ['notification.show', { title: 7 }, 'notification.show: "title" must be a string'],
      ['shell.open', {}, 'shell.open needs the argument "url"'],
      ['window.minimize', { force: true }, 'window.minimize does not take the argument "force"'],
      ['notification.show', { title: 'x'.repeat(70_000) }, 'message too large'],
      ['shell.open', { url: 'file:///etc/passwd' }, 'only http, https, mailto and tel addresses can be opened'],
      ['process.exit', { code: 300 }, 'process.exit: "code" must be 0 to 255'],
    ];
    for (const [command, args, error] of cases) {
      const answer = await invoke(command, args);
      assert.equal(answer.ok, false, command);
      assert.ok(answer.error?.startsWith(error), `${command}: ${answer.error}`);
    }
    // A message that is not JSON at all, sent past the page's own helper.
    const malformed = await driver.executeAsyncScript<string>(`const done = arguments[arguments.length - 1];
      document.addEventListener('cloverhub-host-response', (e) => {
        const answer = JSON.parse(e.detail);
        if (answer.id === 987654) done(answer.error);
      });
      document.dispatchEvent(new CustomEvent('cloverhub-host-request', { detail: '987654|{"command":' }));`);
    assert.equal(malformed, 'message is not valid JSON');
    assert.deepEqual(await invoke('app.version'), { ok: true, value: '1.0.56' });
  });

  it('gives a frame of another origin no way to the host', async () => {
    const report = await driver.executeAsyncScript<string>(
      `const done = arguments[arguments.length - 1];
      window.addEventListener('message', (e) => done(e.data), { once: true });
      const frame = document.createElement('iframe');
      frame.src = arguments[0] + '/frame';
      document.body.appendChild(frame);`,
      foreignOrigin,
    );
    assert.deepEqual(JSON.parse(report), {
      marker: 'undefined',
      webkit: 'undefined',
      parent: 'blocked',
      answered: false,
    });
    assert.equal(await driver.executeScript('return document.visibilityState'), 'visible');
  });

  it('keeps the window on its origin and sends outside addresses to the default handler', async () => {
    await driver.executeScript(`location.href = arguments[0] + '/away';`, foreignOrigin);
    const link = `${foreignOrigin}/blank-target`;
    await driver.executeScript(
      `const a = document.createElement('a');
      a.href = arguments[0]; a.target = '_blank'; a.textContent = 'out';
      document.body.appendChild(a); a.click();`,
      link,
    );
    assert.deepEqual(await invoke('shell.open', { url: 'mailto:help@cloverhub.test' }), { ok: true, value: null });
    await waitUntil(() => readFileSync(desktop.openedFile, 'utf8').split('\n').filter(Boolean).length >= 3);
    const opened = readFileSync(desktop.openedFile, 'utf8').split('\n').filter(Boolean).sort();
    assert.deepEqual(opened, [`${foreignOrigin}/away`, link, 'mailto:help@cloverhub.test'].sort());
    assert.match(await driver.getCurrentUrl(), /^cloverhub-app:\/\/localhost\//);
  });

  it('forwards the page notification interface to the notification service', async () => {
    assert.deepEqual(await invoke('notification.isPermissionGranted'), { ok: true, value: true });
    // The page's own interface: its permission comes from the host's answer at start-up, and
    // its permission request is answered by the host.
    assert.equal(await driver.executeScript('return Notification.permission'), 'granted');
    assert.equal(
      await driver.executeAsyncScript('Notification.requestPermission().then(arguments[arguments.length - 1])'),
      'granted',
    );
    const seen = services.events.length;
    await driver.executeScript(`new Notification('New message', { body: 'Hello from the room' });`);
    const shown = await services.waitFor((e) => e.event === 'notify', seen);
    assert.deepEqual(shown, {
      event: 'notify',
      app_name: 'Cloverhub',
      app_icon: 'com.cloverhub.desktop',
      summary: 'New message',
      body: 'Hello from the room',
      image: true,
    });
  });

  it('reports every size change to the page', async () => {
    await driver.executeScript(`window.__sizes = []; window.__dropped = [];
      window.__CLOVERHUB_HOST__.listen('window.resized', (size) => window.__sizes.push(size));
      const stop = window.__CLOVERHUB_HOST__.listen('window.resized', (size) => window.__dropped.push(size));
      stop();`);
    await driver.manage().window().setRect({ width: 1000, height: 700 });
    await waitUntil(async () => (await driver.executeScript<unknown[]>('return window.__sizes')).length > 0);
    const sizes = await driver.executeScript<Array<{ width: number; height: number }>>('return window.__sizes');
    assert.deepEqual(sizes.at(-1), { width: 1000, height: 700 });
    // An unsubscribed listener hears nothing.
    assert.deepEqual(await driver.executeScript('return window.__dropped'), []);
  });

  it('brings the hidden window back on a primary click of the tray item', async () => {
    const item = await services.waitFor((e) => e.event === 'item');
    assert.deepEqual(await invoke('window.hide'), { ok: true, value: null });
    await waitUntil(async () => (await driver.executeScript('return document.visibilityState')) === 'hidden');
    await busCall(String(item['service']), '/StatusNotifierItem', 'org.kde.StatusNotifierItem.Activate', '0', '0');
    await waitUntil(async () => (await driver.executeScript('return document.visibilityState')) === 'visible');
  });

  it('hands a second launch to the first window and its deep links to the page', async () => {
    await driver.executeScript(`window.__links = [];
      window.__CLOVERHUB_HOST__.listen('deepLink.newUrl', (urls) => window.__links.push(urls));`);
    assert.deepEqual(await invoke('window.hide'), { ok: true, value: null });
    await waitUntil(async () => (await driver.executeScript('return document.visibilityState')) === 'hidden');

    const second = startProcess(paths.host, ['cloverhub://app/notifications', 'https://ignored.example'], {
      env: desktop.env,
    });
    const [code] = (await once(second, 'exit')) as [number | null];
    assert.equal(code, 0);

    await waitUntil(async () => (await driver.executeScript<unknown[]>('return window.__links')).length > 0);
    assert.deepEqual(await driver.executeScript('return window.__links'), [['cloverhub://app/notifications']]);
    assert.deepEqual(await invoke('deepLink.getCurrent'), { ok: true, value: 'cloverhub://app/notifications' });
    await waitUntil(async () => (await driver.executeScript('return document.visibilityState')) === 'visible');
    assert.equal(await driver.executeScript('return document.hasFocus()'), true);
  });

  it('restarts into a new first instance', async () => {
    const seen = services.events.length;
    const answer = await invoke('process.restart').catch(() => ({ ok: true, value: null }));
    assert.deepEqual(answer, { ok: true, value: null });
    // The new process registers its own tray item, named after its process id.
    const item = await services.waitFor((e) => e.event === 'item', seen);
    const pid = Number(/-(\d+)-1$/.exec(String(item['service']))?.[1]);
    assert.ok(pid > 0);
    process.kill(pid, 'SIGTERM');
  });
});

async function waitUntil(condition: () => boolean | Promise<boolean>, timeout = 10_000): Promise<void> {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe('desktop host launched with a deep link', () => {
  after(stopAll);

  it('records the launch link as the current one', async () => {
    const { display } = await startDisplay();
    const driver = await openDesktopHost(display, desktopEnv(display), ['cloverhub://app/community/7?tab=events']);
    try {
      await driver.wait(() => driver.executeScript('return !!window.__CLOVERHUB_HOST__'), 15_000);
      const answer = await driver.executeAsyncScript<Answer>(INVOKE, 'deepLink.getCurrent', null);
      assert.deepEqual(answer, { ok: true, value: 'cloverhub://app/community/7?tab=events' });
    } finally {
      await driver.quit().catch(() => undefined);
    }
  });
});
