import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import type { Server } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { paths } from '../support/paths.ts';
import { freePort, startProcess, stopAll } from '../support/processes.ts';

// `make run`'s script with a stand-in window: it opens the window only once the service
// listens, refuses clearly when the service cannot start, and stops the service on close.
const runScript = resolve(fileURLToPath(import.meta.url), '../../../scripts/run-app.sh');
const scratch = mkdtempSync(join(tmpdir(), 'cloverhub-run-'));
// The stand-in window asks the service for its health, as the real client's first call would,
// and notes the answer in a file named after the port.
const fakeWindow = join(scratch, 'window.sh');
const windowSaw = (port: number) => join(scratch, `window-saw-${port}`);

async function listen(port: number): Promise<Server> {
  const server = createServer();
  server.listen(port, '127.0.0.1');
  await once(server, 'listening');
  return server;
}

async function runScriptOn(port: number): Promise<{ code: number | null; stdout: string; stderr: string }> {
  const child = startProcess('bash', [runScript], {
    env: {
      ...process.env,
      CLOVERHUB_PORT: String(port),
      CLOVERHUB_DATA_DIR: join(scratch, `data-${port}`),
      CLOVERHUB_SERVICE: paths.service,
      CLOVERHUB_HOST: fakeWindow,
    },
  });
  let stdout = '';
  let stderr = '';
  child.stdout?.on('data', (chunk: Buffer) => (stdout += chunk.toString()));
  child.stderr?.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
  const [code] = (await once(child, 'exit')) as [number | null];
  return { code, stdout, stderr };
}

describe('the run script', () => {
  before(() => {
    writeFileSync(
      fakeWindow,
      `#!/bin/sh\ncurl -sS --max-time 5 "http://127.0.0.1:$CLOVERHUB_PORT/health" >"${scratch}/window-saw-$CLOVERHUB_PORT"\n`,
    );
    chmodSync(fakeWindow, 0o755);
  });

  after(stopAll);

  it('opens the window once the service answers and stops the service when the window closes', async () => {
    const port = await freePort();
    const run = await runScriptOn(port);
    assert.equal(run.code, 0, run.stderr);
    assert.match(run.stdout, new RegExp(`listening on http://127\\.0\\.0\\.1:${port}`));
    assert.deepEqual(JSON.parse(readFileSync(windowSaw(port), 'utf8')), { success: true });
    // The service is gone once the script returns: its port can be taken again at once.
    (await listen(port)).close();
  });

  it('stops with a message naming the port, without opening the window, when the port is taken', async () => {
    const port = await freePort();
    const taken = await listen(port);
    try {
      const run = await runScriptOn(port);
      assert.notEqual(run.code, 0);
      assert.match(run.stderr, new RegExp(`could not start on port ${port}\\b`));
      assert.equal(existsSync(windowSaw(port)), false);
    } finally {
      taken.close();
    }
  });
});
