// Start-up benchmark: time from process start to the first paint of the first page, and the
// memory of the program with its WebKit child processes, for three windows launched in turn:
// the desktop host, a bare web-view window showing the same client build from disk, and the
// bare window showing a one-line page (WebKit's floor). Each launch runs alone (see
// host/bench/isolated-launch.ts); memory is read once the page has settled. Needs root for the
// page frame numbers. BENCH_RUNS sets the number of rounds (default 7).
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchIsolated, snapshot, startDisplay } from '../host/bench/isolated-launch.ts';
import { descendants, otherWebKitProcesses, treeMemory } from '../host/bench/tree-memory.ts';

const build = snapshot(
  process.argv.slice(2, 4).map((path) => realpathSync(path)),
  realpathSync(process.argv[4]),
);
const [hostPath, barePath] = build.programs;
const clientDir = build.clientDir;
const RUNS = Number(process.env.BENCH_RUNS ?? 7);
/** Time after the first paint for the page's start-up work (and WebKit's) to finish. */
const SETTLE_MS = 2000;
const PAINT_TIMEOUT_MS = 30_000;

const floorDir = mkdtempSync(join(tmpdir(), 'cloverhub-floor-'));
writeFileSync(join(floorDir, 'index.html'), '<!doctype html><p data-page>Cloverhub</p>\n');

async function measure([program, args], display) {
  const launch = launchIsolated(program, args, display, PAINT_TIMEOUT_MS);
  try {
    const ms = await launch.painted;
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
    const pid = launch.programPid();
    if (pid === undefined) throw new Error(`${program} is not running after its first paint`);
    const tree = descendants(pid);
    const memory = treeMemory(tree);
    if (memory.distinctKiB === null) throw new Error('page frame numbers are hidden: run the benchmark as root');
    return { ms, ...memory, others: otherWebKitProcesses(descendants(launch.child.pid)) };
  } finally {
    await launch.stop();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { xvfb, display } = await startDisplay();
const programs = {
  host: [hostPath, []],
  // The host opens on the sign-in page; a browser on / would show the public home page instead.
  bare: [barePath, [clientDir, '/login']],
  floor: [barePath, [floorDir]],
};
const names = Object.keys(programs);
const results = Object.fromEntries(names.map((name) => [name, []]));
try {
  // A warm-up of each fills the page cache so that the first measured run is not an outlier.
  for (const name of names) await measure(programs[name], display);
  for (let run = 0; run < RUNS; run++) {
    // The order turns each round, so that no program always follows the same one.
    const order = names.map((_, i) => names[(i + run) % names.length]);
    for (const name of order) results[name].push(await measure(programs[name], display));
  }
} finally {
  xvfb.kill();
  build.remove();
  rmSync(floorDir, { recursive: true, force: true });
}

const mib = (kib) => (kib / 1024).toFixed(1);
const row = (name) => {
  const pick = (field) => median(results[name].map((r) => r[field]));
  return {
    ms: pick('ms'),
    distinct: pick('distinctKiB'),
    shared: pick('sharedOutsideKiB'),
    pss: pick('pssKiB'),
    rss: pick('rssKiB'),
    processes: pick('processes'),
  };
};
const rows = Object.fromEntries(names.map((name) => [name, row(name)]));
const others = Math.max(...names.flatMap((name) => results[name].map((r) => r.others)));
const labels = { host: 'host', bare: 'bare window, same build', floor: 'bare window, one-line page' };
console.log(`start-up and memory, medians of ${RUNS} alternating runs (MiB; load ${loadavg()[0].toFixed(1)}):`);
console.log('  window                        paint ms  distinct  shared-outside   PSS      RSS   processes');
for (const name of names) {
  const r = rows[name];
  console.log(
    `  ${labels[name].padEnd(28)} ${r.ms.toFixed(0).padStart(8)} ${mib(r.distinct).padStart(9)} ${mib(r.shared).padStart(15)} ${mib(r.pss).padStart(7)} ${mib(r.rss).padStart(8)} ${String(r.processes).padStart(10)}`,
  );
}
console.log(
  `  host over the bare window: ${mib(rows.host.distinct - rows.bare.distinct)} MiB distinct (target <= 3), ${(rows.host.ms / rows.bare.ms).toFixed(2)}x paint time (target <= 1.25)`,
);
console.log(`  host over WebKit's floor: ${mib(rows.host.distinct - rows.floor.distinct)} MiB distinct (target <= 25)`);
console.log(`  other WebKit processes on the machine meanwhile: at most ${others}`);
