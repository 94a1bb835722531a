// Launches that never paint: the host and the bare web-view window launched in turn, each alone
// (see isolated-launch.ts), counting every launch that has not painted its first page within
// the deadline. A hang of the host alone points at the host's start-up; hangs of both are
// WebKit's. For each hang it prints which processes of the launch were running, since a UI
// process with no WebKit children yet and one with a silent web process are different faults.
// Usage: node host/bench/launch-loop.ts HOST BARE CLIENT_BUILD_DIR
// LAUNCH_LOOP_RUNS sets the launches of each program (default 500, or 20 with BENCH_SHORT=1).
import { readlinkSync, realpathSync } from 'node:fs';
import { loadavg } from 'node:os';
import { launchIsolated, snapshot, startDisplay } from './isolated-launch.ts';
import { descendants } from './tree-memory.ts';

const [hostArg, bareArg, clientArg] = process.argv.slice(2).map((path) => realpathSync(path));
if (!hostArg || !bareArg || !clientArg) throw new Error('usage: launch-loop.ts HOST BARE CLIENT_BUILD_DIR');
const build = snapshot([hostArg, bareArg], clientArg);
const [hostPath, barePath] = build.programs as [string, string];
const clientDir = build.clientDir;
const RUNS = Number(process.env.LAUNCH_LOOP_RUNS ?? (process.env.BENCH_SHORT ? 20 : 500));
const PAINT_DEADLINE_MS = 10_000;

type Name = 'host' | 'bare';
const programs: Record<Name, [string, string[]]> = {
  host: [hostPath, []],
  bare: [barePath, [clientDir, '/login']],
};

function processNames(root: number | undefined): string {
  if (root === undefined) return 'none';
  return descendants(root)
    .map((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`).split('/').pop();
      } catch {
        return undefined;
      }
    })
    .filter((name) => name !== undefined)
    .join(', ');
}

const hangs: Record<Name, number> = { host: 0, bare: 0 };
const failures: Record<Name, number> = { host: 0, bare: 0 };
const started = Date.now();
const { xvfb, display } = await startDisplay();
// Interrupting a long loop must not leave its launch, its display or its copies behind.
let current: ReturnType<typeof launchIsolated> | undefined;
for (const signal of ['SIGINT', 'SIGTERM'] as const) {
  process.once(signal, () => {
    void (current?.stop() ?? Promise.resolve()).finally(() => {
      xvfb.kill();
      build.remove();
      process.exit(130);
    });
  });
}
try {
  for (let run = 0; run < RUNS; run++) {
    const order: Name[] = run % 2 ? ['bare', 'host'] : ['host', 'bare'];
    for (const name of order) {
      const launch = launchIsolated(...programs[name], display, PAINT_DEADLINE_MS);
      current = launch;
      try {
        await launch.painted;
      } catch (error) {
        const message = (error as Error).message;
        if (message.includes('did not paint')) {
          hangs[name]++;
          console.log(
            `  launch ${run + 1}, ${name}: no paint within ${PAINT_DEADLINE_MS / 1000} s; running: ${processNames(launch.child.pid)}`,
          );
        } else {
          failures[name]++;
          console.log(`  launch ${run + 1}, ${name}: ${message}`);
        }
      } finally {
        await launch.stop();
      }
    }
  }
} finally {
  xvfb.kill();
  build.remove();
}
const minutes = ((Date.now() - started) / 60_000).toFixed(1);
console.log(
  `launches not painted within ${PAINT_DEADLINE_MS / 1000} s, of ${RUNS} each: host ${hangs.host}, bare window ${hangs.bare}` +
    `; ended before painting: host ${failures.host}, bare window ${failures.bare} (${minutes} min, load ${loadavg()[0]!.toFixed(1)})`,
);
