// What the browser benchmarks share: the demo service on the port the client was built for, and
// the spread of a set of timings.
import { startService } from '../support/service.ts';
import type { LocalService } from '../support/service.ts';

// The hub's WebSocket goes straight to the address the client was built with.
const SERVICE_PORT = 5080;
const PORT_WAIT_MS = 15 * 60_000;
const PORT_RETRY_MS = 5_000;

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function percentile(sorted: readonly number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1))]!;
}

export function spread(values: readonly number[]): { p50: number; p95: number; p99: number; max: number } {
  const sorted = [...values].sort((a, b) => a - b);
  return { p50: percentile(sorted, 50), p95: percentile(sorted, 95), p99: percentile(sorted, 99), max: sorted.at(-1)! };
}

export const ms = (value: number) => value.toFixed(1);

/** Starts the demo service on the port the client was built for, once whoever holds it lets go. */
export async function startServiceWhenPortFree(clientUrl: string): Promise<LocalService> {
  const args = ['--seed-demo', '--fast-password-hashing', '--app-url', clientUrl, '--allowed-origin', clientUrl];
  const deadline = Date.now() + PORT_WAIT_MS;
  for (let told = false; ; told = true) {
    try {
      return await startService({ port: SERVICE_PORT, args });
    } catch (error) {
      if (Date.now() > deadline) throw error;
      if (!told) console.error(`port ${SERVICE_PORT} is taken; waiting for it to be free`);
      await sleep(PORT_RETRY_MS);
    }
  }
}
