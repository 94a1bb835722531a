import { By } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { located } from './located.ts';
import { execFile } from 'node:child_process';
import { chmodSync, copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { DEMO_PASSWORD } from './accounts.ts';
import { desktopEnv, openDesktopHost } from './desktop.ts';
import { startDisplay } from './display.ts';
import { paths } from './paths.ts';
import { startService } from './service.ts';
import { builtVersion, hostSource, makeArchive, runScript } from './release-archive.ts';
import { makeTestAuthority, MANIFEST_PATH, UpdateServer } from './update-server.ts';
import type { Answer } from './update-server.ts';

const run = promisify(execFile);

// The client embedded in the host was built to call the local service on this port.
const SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const WAIT_MS = 30_000;
const hostBuild = resolve(hostSource, '../build/host');
/** The test-only signing key; the cloverhub-testkey and cloverhub-next programs trust it. */
const TEST_SECRET_KEY = join(hostSource, 'tests/fixtures/update/test-key.sec');
const signRelease = resolve(hostSource, '../scripts/sign-release.sh');

/** A signed release as the server offers it. */
export interface Release {
  version: string;
  /** The archive's path on the server, such as "/app-releases/cloverhub-1.0.57-linux-x86_64.tar.gz". */
  path: string;
  bytes: Buffer;
  /** latest.json as sign-release.sh wrote it. */
  manifest: { version: string; platforms: Record<string, { url: string; signature: string }> };
}

/**
 * Everything an update test needs: a user whose home holds a per-user install of the running
 * version (the test-key build), a local service to sign in to, an update server with a test
 * authority, the newer release (cloverhub-next, signed with the test key by sign-release.sh) and
 * the same release signed with another key. The desktop support starts the program that
 * CLOVERHUB_HOST names: set it, before importing this module, to a path the rig may write. The
 * rig puts there a starter that runs the installed launcher and keeps its output (and that of
 * the program it restarts into) in `output`.
 */
export class UpdateRig {
  readonly running = builtVersion(hostBuild);
  readonly next: Release;
  readonly otherKeyManifest: Release['manifest'];
  readonly server: UpdateServer;
  readonly env: NodeJS.ProcessEnv;
  /** The install folder, $XDG_DATA_HOME/cloverhub. */
  readonly installFolder: string;
  readonly output: string;
  private readonly display: string;
  private readonly runningArchive: string;

  private constructor(fields: {
    next: Release;
    otherKeyManifest: Release['manifest'];
    server: UpdateServer;
    env: NodeJS.ProcessEnv;
    output: string;
    display: string;
    runningArchive: string;
  }) {
    this.next = fields.next;
    this.otherKeyManifest = fields.otherKeyManifest;
    this.server = fields.server;
    this.env = fields.env;
    this.output = fields.output;
    this.display = fields.display;
    this.runningArchive = fields.runningArchive;
    this.installFolder = join(String(fields.env['XDG_DATA_HOME']), 'cloverhub');
  }

  /** extras are added to the newer release's folder (a benchmark pads the archive with one). */
  static async start(work: string, extras: string[] = []): Promise<UpdateRig> {
    const { display } = await startDisplay();
    await startService({
      port: SERVICE_PORT,
      args: ['--seed-demo', '--fast-password-hashing', '--app-url', APP_ORIGIN],
    });
    const { caFile, key, cert } = await makeTestAuthority(mkdir(work, 'authority'));
    const server = await UpdateServer.start(key, cert);

    const home = mkdir(work, 'home');
    const output = join(work, 'host-output.txt');
    writeFileSync(output, '');
    writeFileSync(paths.host, `#!/bin/sh\nexec "$HOME/.local/bin/cloverhub" "$@" >>'${output}' 2>&1\n`);
    chmodSync(paths.host, 0o755);
    const env = {
      ...desktopEnv(display).env,
      HOME: home,
      SSL_CERT_FILE: caFile,
      CLOVERHUB_UPDATE_ENDPOINT: `${server.url}${MANIFEST_PATH}`,
      CLOVERHUB_PAINT_PROBE: '1',
    };

    const running = builtVersion(hostBuild);
    const runningArchive = await makeArchive(join(hostBuild, 'cloverhub-testkey'), running, mkdir(work, 'running'));
    const nextVersion = /^CLOVERHUB_NEXT_VERSION:STRING=(.+)$/m.exec(
      readFileSync(join(hostBuild, 'CMakeCache.txt'), 'utf8'),
    )![1]!;
    const base = `${server.url}/app-releases`;
    const nextArchive = await makeArchive(join(hostBuild, 'cloverhub-next'), nextVersion, mkdir(work, 'next'), extras);
    const next = await sign(nextArchive, TEST_SECRET_KEY, base);
    // The same archive signed with a key the program does not know.
    const other = mkdir(work, 'other-key');
    await run('minisign', ['-G', '-W', '-p', join(other, 'other.pub'), '-s', join(other, 'other.sec')]);
    const otherCopy = join(other, nextArchive.slice(nextArchive.lastIndexOf('/') + 1));
    copyFileSync(nextArchive, otherCopy);
    const otherKey = await sign(otherCopy, join(other, 'other.sec'), base);

    const rig = new UpdateRig({
      next,
      otherKeyManifest: otherKey.manifest,
      server,
      env,
      output,
      display,
      runningArchive,
    });
    await rig.installRunning();
    return rig;
  }

  /** Installs the running version with the archive's install.sh, as a user would. */
  async installRunning(): Promise<void> {
    const folder = mkdir(join(this.runningArchive, '..'), 'unpacked');
    await run('tar', ['-xzf', this.runningArchive, '-C', folder]);
    const installed = await runScript(join(folder, `cloverhub-${this.running}/install.sh`), this.env);
    if (installed.code !== 0) throw new Error(`install.sh failed: ${installed.stderr}`);
  }

  /** Answers the endpoint with a manifest (or as given) and the newer release's path as given. */
  serve(manifest: Release['manifest'] | Answer, archive: Answer = { body: this.next.bytes }): void {
    const answer = 'platforms' in manifest ? { body: JSON.stringify(manifest), type: 'application/json' } : manifest;
    this.server.answers.clear();
    this.server.answers.set(MANIFEST_PATH, answer);
    this.server.answers.set(this.next.path, archive);
  }

  /** Starts the installed program through the driver and signs in unless already signed in. */
  async openSignedIn(): Promise<WebDriver> {
    const painted = this.paints();
    const driver = await openDesktopHost(this.display, { env: this.env, openedFile: '' });
    const page = await driver.wait(located(By.css('[data-page]')), WAIT_MS);
    if ((await page.getAttribute('data-page')) === 'login') {
      await page.findElement(By.css('input[name="email"]')).sendKeys('ada@example.com');
      await page.findElement(By.css('input[name="password"]')).sendKeys(DEMO_PASSWORD);
      await page.findElement(By.css('button[type="submit"]')).click();
    }
    await driver.wait(located(By.css('[data-page="app"]')), WAIT_MS);
    await this.waitForPaint(painted);
    return driver;
  }

  /** Starts a new page life, whose check runs 5 s in, and resolves once it asked for the manifest. */
  async reloadAndCheck(driver: WebDriver): Promise<void> {
    const seen = this.server.requests.length;
    const painted = this.paints();
    await driver.navigate().refresh();
    await this.waitForPaint(painted);
    await this.server.waitForRequest(`https ${MANIFEST_PATH}`, seen);
  }

  /**
   * Waits for the banner to announce the newer release and presses "Update & Restart"; resolves
   * with the performance.now() of the press.
   */
  async installFromBanner(driver: WebDriver): Promise<number> {
    const banner = await driver.wait(located(By.css('[aria-label="Update"]')), WAIT_MS);
    const message = await banner.findElement(By.css('.message')).getText();
    if (message !== `Cloverhub v${this.next.version} is available`) throw new Error(`the banner says "${message}"`);
    const button = await banner.findElement(By.xpath(".//button[normalize-space()='Update & Restart']"));
    const pressed = performance.now();
    await button.click();
    return pressed;
  }

  /**
   * How many pages the programs started through the driver have painted so far: each load of
   * the page, in the first program or one it restarted into, adds one.
   */
  paints(): number {
    return readFileSync(this.output, 'utf8')
      .split('\n')
      .filter((line) => line === 'first-paint').length;
  }

  /** Resolves once more than the given number of pages have been painted. */
  async waitForPaint(painted: number): Promise<void> {
    const deadline = Date.now() + WAIT_MS;
    while (this.paints() <= painted) {
      if (Date.now() > deadline)
        throw new Error(`no page painted after ${painted}:\n${readFileSync(this.output, 'utf8')}`);
      await new Promise((wake) => setTimeout(wake, 5));
    }
  }

  /** The program of one installed version. */
  program(version: string): string {
    return join(this.installFolder, 'versions', version, 'cloverhub-desktop');
  }
}

async function sign(archive: string, secretKey: string, baseUrl: string): Promise<Release> {
  const { stdout } = await run(signRelease, [archive, secretKey, baseUrl]);
  const manifestFile = stdout.trim().split('\n').pop()!;
  const manifest = JSON.parse(readFileSync(manifestFile, 'utf8')) as Release['manifest'];
  const url = new URL(Object.values(manifest.platforms)[0]!.url);
  return { version: manifest.version, path: url.pathname, bytes: readFileSync(archive), manifest };
}

function mkdir(parent: string, name: string): string {
  const path = join(parent, name);
  mkdirSync(path, { recursive: true });
  return path;
}
