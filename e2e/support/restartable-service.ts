import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { ChildProcess } from 'node:child_process';
import { paths } from './paths.ts';
import { freePort, startProcess, stopProcess, waitForOutput } from './processes.ts';

/**
 * A local service that can be killed, frozen and started again on the same port with the same
 * data, as a real outage looks to a connected client.
 */
export class RestartableService {
  readonly url: string;
  private readonly port: number;
  private readonly dataDir = mkdtempSync(join(tmpdir(), 'cloverhub-chat-'));
  private readonly args: string[];
  private child: ChildProcess | null = null;
  /** What the service printed, for the failure messages of tests. */
  output = '';

  private constructor(port: number, args: string[]) {
    this.port = port;
    this.args = args;
    this.url = `http://127.0.0.1:${port}`;
  }

  /** Starts a service with the demo world on a free port. */
  static async start(args: string[] = []): Promise<RestartableService> {
    const service = new RestartableService(await freePort(), ['--seed-demo', '--fast-password-hashing', ...args]);
    await service.resume();
    return service;
  }

  /** Starts the process again with the same port and data. */
  async resume(): Promise<void> {
    const child = startProcess(paths.service, ['--port', String(this.port), '--data-dir', this.dataDir, ...this.args]);
    await waitForOutput(child, child.stdout, /listening on (http:\/\/\S+)/, 'the local service');
    // The access log must keep flowing, or a full pipe would stall the service.
    child.stdout?.on('data', (chunk: Buffer) => (this.output += chunk.toString()));
    child.stderr?.on('data', (chunk: Buffer) => (this.output += chunk.toString()));
    this.child = child;
  }

  /** Kills the process at once, as a crash would. */
  async kill(): Promise<void> {
    const child = this.child;
    this.child = null;
    if (!child || child.exitCode !== null) return;
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGKILL');
    await exited;
  }

  /** Freezes the process: connections stay open but nothing is answered. */
  freeze(): void {
    this.child?.kill('SIGSTOP');
  }

  /** Lets a frozen process go on. */
  thaw(): void {
    this.child?.kill('SIGCONT');
  }

  /** Ends the process. */
  async stop(): Promise<void> {
    if (!this.child) return;
    this.thaw();
    await stopProcess(this.child);
    this.child = null;
  }
}

/** Signs a demo user in over the API. */
export async function signInDemo(
  url: string,
  email: string,
): Promise<{ token: string; refreshToken: string; user: { id: string; email: string } }> {
  const response = await fetch(`${url}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password: 'cloverhub-demo' }),
  });
  const answer = (await response.json()) as { token?: string; refreshToken?: string; user?: { id: string; email: string } };
  if (!answer.token || !answer.refreshToken || !answer.user) throw new Error(`demo sign-in of ${email} failed`);
  return { token: answer.token, refreshToken: answer.refreshToken, user: answer.user };
}

/** Reads an API path as a signed-in user. */
export async function getJson<T>(url: string, path: string, token: string): Promise<T> {
  const response = await fetch(`${url}/api${path}`, { headers: { Authorization: `Bearer ${token}` } });
  if (!response.ok) throw new Error(`GET ${path} answered ${response.status}`);
  return (await response.json()) as T;
}
