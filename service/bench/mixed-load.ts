// Mixed REST load: 200 clients, each sending two reads for every write (see mixed-load.lua), for
// 30 s against the demo world; requests per second, p50 and p99 over all requests.
// Usage: node service/bench/mixed-load.ts [path/to/cloverhub-service] [seconds] [clients]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ms, runWrk, startDemoService } from './demo-service.ts';

const service = resolve(process.argv[2] ?? 'build/service/cloverhub-service');
const seconds = Number(process.argv[3] ?? 30);
const clients = Number(process.argv[4] ?? 200);
const targetP99Ms = 250;
const script = join(dirname(fileURLToPath(import.meta.url)), 'mixed-load.lua');

const demo = await startDemoService(service);
try {
  const summary = await runWrk([
    '-t2',
    `-c${clients}`,
    `-d${seconds}s`,
    '--timeout',
    '10s',
    '-s',
    script,
    demo.url,
    '--',
    demo.token,
    demo.community,
    demo.room,
  ]);
  console.log(
    `rest mixed load: ${clients} clients, 2 reads per write, ${seconds}s: ` +
      `${summary.requestsPerSecond.toFixed(0)} requests/s, p50 ${ms(summary.p50Ms)}, ` +
      `p99 ${ms(summary.p99Ms)} (target p99 < ${targetP99Ms} ms)`,
  );
  for (const failure of summary.failures) console.log(`rest mixed load: ${failure}`);
} finally {
  demo.stop();
}
