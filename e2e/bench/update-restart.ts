// Release sizes and the self-update: the size of the release archive, of the version folder it
// installs and of the Debian package; then, for a release archive padded to about 20 MB and
// served over local HTTPS, the time from pressing "Update & Restart" in the banner to the first
// frame the new version's window paints (download, signature check, unpack, switch, restart).
// Each run starts from a fresh install of the running version, already signed in.
// Run under a private session bus: cd e2e && dbus-run-session -- node bench/update-restart.ts [runs]
import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { builtVersion, endProcessesOf, hostSource, makeArchive, unpack } from '../support/release-archive.ts';
import { stopAll } from '../support/processes.ts';

const RUNS = Number(process.argv[2] ?? 3);
const PADDING_BYTES = 20 * 1024 * 1024;
const run = promisify(execFile);
const hostBuild = resolve(hostSource, '../build/host');
const work = mkdtempSync(join(tmpdir(), 'cloverhub-update-bench-'));
// The desktop support starts the program CLOVERHUB_HOST names, read when it is first imported.
process.env['CLOVERHUB_HOST'] = join(work, 'start-installed.sh');
const { UpdateRig } = await import('../support/update-rig.ts');

const mib = (bytes: number) => `${(bytes / 1024 / 1024).toFixed(2)} MiB`;

function folderBytes(path: string): number {
  return readdirSync(path, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .reduce((sum, entry) => sum + statSync(join(entry.parentPath, entry.name)).size, 0);
}

async function sizes(): Promise<void> {
  const dir = join(work, 'sizes');
  mkdirSync(dir);
  const archive = await makeArchive(join(hostBuild, 'cloverhub-desktop'), builtVersion(hostBuild), dir);
  const folder = await unpack(archive, mkdtempSync(join(dir, 'unpacked-')));
  await run('cpack', ['--config', 'CPackConfig.cmake', '-B', dir, '-D', `CPACK_OUTPUT_FILE_PREFIX=${dir}`], {
    cwd: hostBuild,
  });
  const deb = readdirSync(dir).find((name) => name.endsWith('.deb'))!;
  console.log(
    `release sizes: archive ${mib(statSync(archive).size)}, installed version folder ${mib(folderBytes(folder))}, ` +
      `Debian package ${mib(statSync(join(dir, deb)).size)}`,
  );
}

async function updateRuns(): Promise<void> {
  const padding = join(work, 'padding.bin');
  // Random bytes, so compression cannot shrink the download.
  writeFileSync(padding, randomBytes(PADDING_BYTES));
  const rig = await UpdateRig.start(work, [padding]);
  rig.serve(rig.next.manifest);
  const times: number[] = [];
  try {
    for (let i = 0; i < RUNS; i++) {
      if (i > 0) await rig.installRunning();
      const driver = await rig.openSignedIn();
      const painted = rig.paints();
      const started = await rig.installFromBanner(driver);
      await rig.waitForPaint(painted);
      times.push(performance.now() - started);
      await driver.quit().catch(() => undefined);
      await endProcessesOf(rig.program(rig.next.version));
    }
  } finally {
    await rig.server.stop();
  }
  const sorted = [...times].sort((a, b) => a - b);
  console.log(
    `update & restart (${mib(rig.next.bytes.length)} archive over local HTTPS): click to new version painted ` +
      `median ${sorted[sorted.length >> 1]!.toFixed(0)} ms, runs ${times.map((t) => t.toFixed(0)).join(' ')} ms`,
  );
}

try {
  await sizes();
  await updateRuns();
} finally {
  await stopAll();
}
