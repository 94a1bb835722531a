import { Builder } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { execFile } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { paths } from './paths.ts';
import { freePort, startProcess } from './processes.ts';

/** The environment one host runs in, and what it leaves behind for the test to read. */
export interface DesktopEnv {
  /** Environment variables for the host (and for WebKitWebDriver, which passes them on). */
  env: NodeJS.ProcessEnv;
  /** File to which the stand-in default handler appends every address it is asked to open. */
  openedFile: string;
}

/**
 * A private environment for one host: its own runtime folder (so its single-instance socket
 * meets no other host of this user) and a stand-in default handler for http, https, mailto and
 * tel addresses that records them instead of starting a browser.
 */
export function desktopEnv(display: string): DesktopEnv {
  const root = mkdtempSync(join(tmpdir(), 'cloverhub-desktop-'));
  const runtime = join(root, 'runtime');
  const apps = join(root, 'data', 'applications');
  const config = join(root, 'config');
  mkdirSync(runtime, { mode: 0o700 });
  mkdirSync(apps, { recursive: true });
  mkdirSync(config);
  const openedFile = join(root, 'opened.txt');
  writeFileSync(openedFile, '');
  const recorder = join(root, 'record-open.sh');
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedFile}'\n`);
  chmodSync(recorder, 0o755);
  const schemes = ['http', 'https', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}`);
  writeFileSync(
    join(apps, 'cloverhub-test-opener.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=${schemes.join(';')};\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(config, 'mimeapps.list'),
    `[Default Applications]\n${schemes.map((s) => `${s}=cloverhub-test-opener.desktop`).join('\n')}\n`,
  );
  return {
    env: {
      ...process.env,
      DISPLAY: display,
      XDG_RUNTIME_DIR: runtime,
      XDG_DATA_HOME: join(root, 'data'),
      XDG_CONFIG_HOME: config,
      CLOVERHUB_ALLOW_AUTOMATION: '1',
      // The page asks for updates 5 s after start; a closed local port keeps the tests off the
      // real release host. Update tests set their own server here.
      CLOVERHUB_UPDATE_ENDPOINT: 'https://127.0.0.1:9/app-releases/latest.json',
    },
    openedFile,
  };
}

/**
 * Starts WebKitWebDriver on the given display and opens a session on the desktop host. The
 * driver launches the host itself, in the given environment (a fresh private one by default);
 * the automation variable in it is what lets the host accept the driver. args are the host's
 * launch arguments (a deep link, for example).
 */
export async function openDesktopHost(
  display: string,
  desktop: DesktopEnv = desktopEnv(display),
  args: string[] = [],
): Promise<WebDriver> {
  const port = await freePort();
  startProcess('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env: desktop.env });
  await waitForStatus(`http://127.0.0.1:${port}/status`);
  return new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'Cloverhub',
      'webkitgtk:browserOptions': { binary: paths.host, args },
    })
    .build();
}

async function waitForStatus(url: string): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (Date.now() < deadline) {
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`WebKitWebDriver did not answer at ${url}`);
}

/**
 * Presses a key combination ("ctrl+w") on the display as a keyboard would: the window that has
 * the focus receives it through the X server, so the toolkit's own shortcuts see it.
 */
export async function pressKeys(display: string, combination: string): Promise<void> {
  const helper = resolve(paths.host, '..', 'press_keys');
  await promisify(execFile)(helper, [combination], { env: { ...process.env, DISPLAY: display } });
}
