// Round-trip time of one command from the page to the desktop host and back: 1 000 sequential
// invocations of "app.version" after a warm-up, timed in the page, reported as p50 and p99.
// WebKit rounds the page's clock to whole milliseconds, so single calls cannot be timed; the
// calls run in batches of ten and each batch's time divided by ten is one per-call sample.
// Run under a private session bus: dbus-run-session -- node host/bench/command-roundtrip.ts
import { startDisplay } from '../../e2e/support/display.ts';
import { openDesktopHost } from '../../e2e/support/desktop.ts';
import { stopAll } from '../../e2e/support/processes.ts';

const WARM_UP_CALLS = 50;
const MEASURED_CALLS = 1000;
const BATCH = 10;

const { display } = await startDisplay();
const driver = await openDesktopHost(display);
try {
  await driver.wait(() => driver.executeScript('return !!window.__CLOVERHUB_HOST__'), 20_000);
  await driver.manage().setTimeouts({ script: 120_000 });
  const samples = await driver.executeAsyncScript<number[]>(
    `const [warmUp, measured, batch, done] = arguments;
     const host = window.__CLOVERHUB_HOST__;
     (async () => {
       for (let i = 0; i < warmUp; i++) await host.invoke('app.version');
       const samples = [];
       for (let i = 0; i < measured; i += batch) {
         const start = performance.now();
         for (let j = 0; j < batch; j++) await host.invoke('app.version');
         samples.push((performance.now() - start) / batch);
       }
       return samples;
     })().then(done, (error) => done([String(error)]));`,
    WARM_UP_CALLS,
    MEASURED_CALLS,
    BATCH,
  );
  if (samples.length !== MEASURED_CALLS / BATCH || samples.some((s) => typeof s !== 'number')) {
    throw new Error(`the page did not finish: ${JSON.stringify(samples.slice(0, 3))}`);
  }
  samples.sort((a, b) => a - b);
  const at = (q: number) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))]!;
  console.log(
    `command round-trip: p50 ${at(0.5).toFixed(3)} ms, p99 ${at(0.99).toFixed(3)} ms over ${MEASURED_CALLS} calls (batches of ${BATCH})`,
  );
} finally {
  await driver.quit().catch(() => undefined);
  await stopAll();
}
