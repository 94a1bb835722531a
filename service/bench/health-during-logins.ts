// GET /health latency while 20 clients sign in back to back with the default password hashing:
// a slow hash must not hold up requests that need none.
// Usage: node service/bench/health-during-logins.ts [path/to/cloverhub-service] [seconds] [logins]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { percentile } from './bench-world.ts';
import { ms, runWrk, startDemoService } from './demo-service.ts';

const service = resolve(process.argv[2] ?? 'build/service/cloverhub-service');
const seconds = Number(process.argv[3] ?? 10);
const logins = Number(process.argv[4] ?? 20);
const targetP99Ms = 50;
/** Probes go out on a fixed schedule, not one after another: a stalled probe must not hide the stall. */
const probeIntervalMs = 10;
/** Probing starts once the logins are under way and stops before they end. */
const settleMs = 500;
const loginScript = join(dirname(fileURLToPath(import.meta.url)), 'login.lua');

async function probe(url: string): Promise<number> {
  const started = performance.now();
  const response = await fetch(`${url}/health`);
  await response.arrayBuffer();
  if (!response.ok) throw new Error(`/health answered ${response.status}`);
  return performance.now() - started;
}

const demo = await startDemoService(service);
try {
  const signIns = runWrk([
    '-t1',
    `-c${logins}`,
    `-d${seconds}s`,
    '--timeout',
    '30s',
    '-s',
    loginScript,
    `${demo.url}/api/auth/login`,
  ]);
  await sleep(settleMs);
  const probes: Promise<number>[] = [];
  const stopAt = performance.now() + seconds * 1000 - 2 * settleMs;
  while (performance.now() < stopAt) {
    probes.push(probe(demo.url));
    await sleep(probeIntervalMs);
  }
  const latencies = (await Promise.all(probes)).sort((a, b) => a - b);
  const signInSummary = await signIns;
  console.log(
    `health during logins: ${logins} concurrent logins (${signInSummary.requestsPerSecond.toFixed(1)}/s), ` +
      `${latencies.length} probes: GET /health p50 ${ms(percentile(latencies, 0.5))}, ` +
      `p99 ${ms(percentile(latencies, 0.99))} (target p99 < ${targetP99Ms} ms)`,
  );
  for (const failure of signInSummary.failures) console.log(`health during logins: ${failure}`);
} finally {
  demo.stop();
}
