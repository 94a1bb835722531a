import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { paths } from './paths.ts';
import { startProcess, waitForOutput } from './processes.ts';

/** How a test wants its local service started. */
export interface ServiceOptions {
  /** TCP port; 0, the default, picks a free one. */
  port?: number;
  /** Further command-line options, such as "--dev-mail". */
  args?: string[];
}

/** Starts a local service with an empty data folder on a loopback port (a free one unless told). */
export async function startService(options: ServiceOptions = {}): Promise<{ url: string; stop: () => void }> {
  const dataDir = mkdtempSync(join(tmpdir(), 'cloverhub-e2e-'));
  const child = startProcess(paths.service, [
    '--port',
    String(options.port ?? 0),
    '--data-dir',
    dataDir,
    ...(options.args ?? []),
  ]);
  const match = await waitForOutput(child, child.stdout, /listening on (http:\/\/\S+)/, 'the local service');
  return { url: match[1]!, stop: () => child.kill('SIGTERM') };
}
