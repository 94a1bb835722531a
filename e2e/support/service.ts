import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { paths } from './paths.ts';
import { startProcess, waitForOutput } from './processes.ts';

/** Starts a local service with an empty data folder on a free loopback port. */
export async function startService(): Promise<{ url: string; stop: () => void }> {
  const dataDir = mkdtempSync(join(tmpdir(), 'cloverhub-e2e-'));
  const child = startProcess(paths.service, ['--port', '0', '--data-dir', dataDir]);
  const match = await waitForOutput(child, child.stdout, /listening on (http:\/\/\S+)/, 'the local service');
  return { url: match[1]!, stop: () => child.kill('SIGTERM') };
}
