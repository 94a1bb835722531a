import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import type { ChildProcess } from 'node:child_process';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost, pressKeys } from '../support/desktop.ts';
import { busCall, FakeDesktopServices } from '../support/desktop-services.ts';
import { paths } from '../support/paths.ts';
import { startProcess, stopAll, stopProcess, waitForOutput } from '../support/processes.ts';

const ITEM = 'org.kde.StatusNotifierItem';
const MENU = 'com.canonical.dbusmenu';

async function exitCode(child: ChildProcess): Promise<number | null> {
  if (child.exitCode !== null) return child.exitCode;
  const [code] = (await once(child, 'exit')) as [number | null];
  return code;
}

describe('desktop host lifecycle with a tray host', () => {
  let display: string;
  let services: FakeDesktopServices;

  before(async () => {
    display = (await startDisplay()).display;
    services = await FakeDesktopServices.start();
  });

  after(stopAll);

  /** Starts a host and waits until its tray item has registered with the tray host. */
  async function startHost(env = desktopEnv(display).env): Promise<{ host: ChildProcess; service: string }> {
    const seen = services.events.length;
    const host = startProcess(paths.host, [], { env });
    const item = await services.waitFor((e) => e.event === 'item', seen);
    return { host, service: String(item['service']) };
  }

  it('offers the tray item and menu, and the quit entry ends the process with 0', async () => {
    const { host, service } = await startHost();

    const layout = await busCall(service, '/MenuBar', `${MENU}.GetLayout`, '0', '-1', '[]');
    const labels = [...layout.matchAll(/'label': <'([^']*)'>/g)].map((m) => m[1]);
    assert.deepEqual(labels, ['Open Cloverhub', '─'.repeat(12), 'Quit Cloverhub']);
    const enabled = [...layout.matchAll(/'enabled': <(true|false)>/g)].map((m) => m[1]);
    assert.deepEqual(enabled, ['true', 'false', 'true']);
    const tooltip = await busCall(
      service,
      '/StatusNotifierItem',
      'org.freedesktop.DBus.Properties.Get',
      ITEM,
      'ToolTip',
    );
    assert.match(tooltip, /'Cloverhub'/);
    const menuPath = await busCall(service, '/StatusNotifierItem', 'org.freedesktop.DBus.Properties.Get', ITEM, 'Menu');
    assert.match(menuPath, /'\/MenuBar'/);

    // A primary click, a request for the item's own menu and a click on the disabled separator
    // leave the process running.
    await busCall(service, '/StatusNotifierItem', `${ITEM}.Activate`, '0', '0');
    await busCall(service, '/StatusNotifierItem', `${ITEM}.ContextMenu`, '10', '10');
    await busCall(service, '/MenuBar', `${MENU}.Event`, '2', 'clicked', '<0>', '0');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(host.exitCode, null);

    await busCall(service, '/MenuBar', `${MENU}.Event`, '3', 'clicked', '<0>', '0');
    assert.equal(await exitCode(host), 0);
  });

  it('hands a second launch over with status 0 and replaces the socket of a crashed first', async () => {
    const desktop = desktopEnv(display);
    const first = await startHost(desktop.env);
    const second = startProcess(paths.host, ['cloverhub://app/notifications'], { env: desktop.env });
    assert.equal(await exitCode(second), 0);
    assert.equal(first.host.exitCode, null);

    // A crash leaves the socket file behind; the next launch must notice nobody listens.
    first.host.kill('SIGKILL');
    await exitCode(first.host);
    const next = await startHost(desktop.env);
    assert.notEqual(next.service, first.service);
    await stopProcess(next.host);
  });
});

describe('desktop host lifecycle without a tray host', () => {
  let display: string;

  before(async () => {
    display = (await startDisplay()).display;
    await FakeDesktopServices.start({ watcher: false });
  });

  after(stopAll);

  it('runs without a tray and says so once', async () => {
    const host = startProcess(paths.host, [], { env: desktopEnv(display).env });
    await waitForOutput(host, host.stderr, /no tray host; running without a tray/, 'the host');
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(host.exitCode, null);
    await stopProcess(host);
  });

  it("ends the program when the page's own close button hides the window", async () => {
    const desktop = desktopEnv(display);
    const driver = await openDesktopHost(display, desktop);
    // The running host holds this socket and removes it as it ends in order.
    const socket = join(String(desktop.env['XDG_RUNTIME_DIR']), 'cloverhub', 'com.cloverhub.desktop.sock');
    try {
      await driver.wait(() => driver.executeScript('return !!window.__CLOVERHUB_HOST__'), 15_000);
      assert.ok(existsSync(socket));
      // The title bar's close button asks to hide: with no tray item nothing could bring the
      // window back, so the host ends instead of running on unseen.
      // Sent after the script returns, so the driver is not waiting on a page that goes away.
      await driver.executeScript(`setTimeout(() => void window.__CLOVERHUB_HOST__.invoke('window.hide'), 100);`);
      const deadline = Date.now() + 10_000;
      while (existsSync(socket) && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 100));
      assert.equal(existsSync(socket), false, 'the host still runs with its window hidden');
    } finally {
      await driver.quit().catch(() => undefined);
    }
  });
});

describe('closing the window with Ctrl+W', () => {
  after(stopAll);

  it('ends the process with 0 and no toolkit complaint, every time', async () => {
    const { display } = await startDisplay();
    await FakeDesktopServices.start();
    // Tearing down after the window is gone went wrong only some of the time.
    for (let run = 1; run <= 4; run++) {
      const host = startProcess(paths.host, [], { env: { ...desktopEnv(display).env, CLOVERHUB_PAINT_PROBE: '1' } });
      let errors = '';
      host.stderr!.on('data', (chunk: Buffer) => (errors += chunk.toString()));
      await waitForOutput(host, host.stdout, /first-paint/, 'the host');
      await pressKeys(display, 'ctrl+w');
      const code = await exitCode(host);
      assert.equal(code, 0, `run ${run} ended with ${code ?? host.signalCode}:\n${errors}`);
      assert.doesNotMatch(errors, /CRITICAL/, `run ${run}`);
    }
  });
});
