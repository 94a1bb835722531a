import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { By } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { once } from 'node:events';
import { mkdtempSync, readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { endProcessesOf, processesOf, snapshot } from '../support/release-archive.ts';
import { MANIFEST_PATH } from '../support/update-server.ts';
import type { Answer } from '../support/update-server.ts';
import { startProcess, stopAll, waitForOutput } from '../support/processes.ts';

// The desktop support starts the program that CLOVERHUB_HOST names, read when it is first
// imported. Here that is a starter the rig writes, which runs the installed launcher, so the
// rig is imported only after the variable is set.
const work = mkdtempSync(join(tmpdir(), 'cloverhub-update-'));
process.env['CLOVERHUB_HOST'] = join(work, 'start-installed.sh');
const { UpdateRig } = await import('../support/update-rig.ts');

const WAIT_MS = 30_000;
// How long the page may take to act on a manifest it received; none of these cases shows anything.
const QUIET_MS = 2_000;

/** The manifest with this platform's archive at another address. */
function withArchiveUrl<M extends { platforms: Record<string, { url: string }> }>(manifest: M, url: string): M {
  const platforms = Object.fromEntries(
    Object.entries(manifest.platforms).map(([key, entry]) => [key, { ...entry, url }]),
  );
  return { ...manifest, platforms };
}

describe('updating a per-user install from the banner', () => {
  let rig: InstanceType<typeof UpdateRig>;
  let driver: WebDriver;
  /** The install as it was before any update: every failed one must leave it so. */
  let installed: Record<string, string>;

  before(async () => {
    rig = await UpdateRig.start(work);
    driver = await rig.openSignedIn();
    installed = snapshot(rig.installFolder);
  });

  after(async () => {
    try {
      await driver?.quit().catch(() => undefined);
      if (rig) {
        for (const version of [rig.running, rig.next.version]) await endProcessesOf(rig.program(version));
        await rig.server.stop();
      }
    } finally {
      await stopAll();
    }
  });

  /** The running program is the installed old version, the same process, and the install is untouched. */
  async function assertStillRunningOld(what: string): Promise<void> {
    assert.equal(await driver.executeScript('return document.querySelector("[data-page=app]") !== null'), true, what);
    assert.equal(processesOf(rig.program(rig.running)).length, 1, what);
    assert.deepEqual(snapshot(rig.installFolder), installed, what);
  }

  it('announces nothing for the same or an older version, or for plain http on the way', async () => {
    const plainUrl = rig.next.manifest.platforms['linux-x86_64']!.url.replace(rig.server.url, rig.server.plainUrl);
    const cases: [what: string, manifest: Parameters<typeof rig.serve>[0]][] = [
      ['the same version', { ...rig.next.manifest, version: rig.running }],
      ['an older version', { ...rig.next.manifest, version: '1.0.55' }],
      ['a manifest behind a redirect to plain http', { redirect: `${rig.server.plainUrl}${MANIFEST_PATH}` }],
      ['an archive address over plain http', withArchiveUrl(rig.next.manifest, plainUrl)],
    ];
    for (const [what, manifest] of cases) {
      rig.serve(manifest);
      await rig.reloadAndCheck(driver);
      await driver.sleep(QUIET_MS);
      assert.equal((await driver.findElements(By.css('[aria-label="Update"]'))).length, 0, what);
      await assertStillRunningOld(what);
    }
    const plain = rig.server.requests.filter((request) => request.startsWith('http '));
    assert.deepEqual(plain, [], 'something was fetched over plain http');
  });

  it('installs nothing and keeps running when the archive is tampered with, signed by another key or cut off', async () => {
    const tampered = Buffer.from(rig.next.bytes);
    const middle = tampered.length >> 1;
    tampered[middle] = tampered[middle]! ^ 0xff;
    const cases: [what: string, manifest: typeof rig.next.manifest, archive: Answer][] = [
      ['a tampered archive', rig.next.manifest, { body: tampered }],
      ['a signature by another key', rig.otherKeyManifest, { body: rig.next.bytes }],
      ['a download that breaks off', rig.next.manifest, { body: rig.next.bytes, breakHalfWay: true }],
    ];
    for (const [what, manifest, archive] of cases) {
      rig.serve(manifest, archive);
      await rig.reloadAndCheck(driver);
      const seen = rig.server.requests.length;
      await rig.installFromBanner(driver);
      // The archive came before the refusal, which the page hears and hides the banner.
      await rig.server.waitForRequest(`https ${rig.next.path}`, seen);
      await driver.wait(
        async () => (await driver.findElements(By.css('[aria-label="Update"]'))).length === 0,
        WAIT_MS,
        what,
      );
      await assertStillRunningOld(what);
    }
  });

  it('refuses to start with an updater endpoint over plain http, changing nothing', async () => {
    const runtime = mkdtempSync(join(work, 'runtime-'));
    const host = startProcess(rig.program(rig.running), [], {
      env: {
        ...rig.env,
        XDG_RUNTIME_DIR: runtime,
        CLOVERHUB_UPDATE_ENDPOINT: `${rig.server.plainUrl}${MANIFEST_PATH}`,
      },
    });
    await waitForOutput(host, host.stderr, /must use a secure protocol like `https`/, 'the host');
    const [code] = host.exitCode !== null ? [host.exitCode] : ((await once(host, 'exit')) as [number | null]);
    assert.notEqual(code, 0);
    await assertStillRunningOld('after a start with a plain-http endpoint');
  });

  it('installs a newer release and restarts into it', async () => {
    rig.serve(rig.next.manifest);
    await rig.reloadAndCheck(driver);
    const painted = rig.paints();
    await rig.installFromBanner(driver);

    // The new version's window is painted by a new process running the new version's program.
    await rig.waitForPaint(painted);
    assert.equal(processesOf(rig.program(rig.next.version)).length, 1, readFileSync(rig.output, 'utf8'));
    assert.equal(processesOf(rig.program(rig.running)).length, 0);
    assert.equal(readlinkSync(join(rig.installFolder, 'current')), `versions/${rig.next.version}`);
    // The version it replaced stays until the new one has started once more.
    assert.deepEqual(readdirSync(join(rig.installFolder, 'versions')).sort(), [rig.running, rig.next.version].sort());
  });
});
