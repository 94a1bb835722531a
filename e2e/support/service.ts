import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { ChildProcess } from 'node:child_process';
import { paths } from './paths.ts';
import { startProcess, stopProcess, waitForOutput } from './processes.ts';

/** How a test wants its local service started. */
export interface ServiceOptions {
  /** TCP port; 0, the default, lets the service pick a free one (kept across restarts). */
  port?: number;
  /** Seeds the demo world and hashes passwords quickly, for tests that sign in as demo users. */
  demo?: boolean;
  /** Further command-line options, such as "--dev-mail". */
  args?: string[];
}

/**
 * A local service on loopback with a data folder of its own. It can be stopped, killed or frozen
 * and started again on the same port with the same data, as a real outage looks to a client.
 */
export class LocalService {
  readonly dataDir = mkdtempSync(join(tmpdir(), 'cloverhub-e2e-'));
  private port: number;
  private readonly args: string[];
  private child: ChildProcess | null = null;
  private address = '';

  private constructor(options: ServiceOptions) {
    this.port = options.port ?? 0;
    this.args = [...(options.demo ? ['--seed-demo', '--fast-password-hashing'] : []), ...(options.args ?? [])];
  }

  static async start(options: ServiceOptions = {}): Promise<LocalService> {
    const service = new LocalService(options);
    await service.resume();
    return service;
  }

  /** The base address, such as "http://127.0.0.1:41234"; the same after every restart. */
  get url(): string {
    return this.address;
  }

  /** Starts the process again with the same port and data; extra options apply to this run only. */
  async resume(extraArgs: string[] = []): Promise<void> {
    if (this.child) throw new Error('the local service is still running');
    const child = startProcess(paths.service, [
      '--port',
      String(this.port),
      '--data-dir',
      this.dataDir,
      ...this.args,
      ...extraArgs,
    ]);
    const match = await waitForOutput(child, child.stdout, /listening on (http:\/\/\S+)/, 'the local service');
    this.child = child;
    this.address = match[1]!;
    this.port = Number(new URL(this.address).port);
  }

  /** Kills the process at once, as a crash would, and waits until it is gone. */
  async kill(): Promise<void> {
    await this.end('SIGKILL');
  }

  /** Freezes the process: connections stay open but nothing is answered. */
  freeze(): void {
    this.child?.kill('SIGSTOP');
  }

  /** Lets a frozen process go on. */
  thaw(): void {
    this.child?.kill('SIGCONT');
  }

  /** Ends the process as a user would and waits until it is gone, so its port is free again. */
  async stop(): Promise<void> {
    await this.end('SIGTERM');
  }

  private async end(signal: 'SIGTERM' | 'SIGKILL'): Promise<void> {
    const child = this.child;
    this.child = null;
    if (!child) return;
    // A frozen process would never act on the signal.
    child.kill('SIGCONT');
    await stopProcess(child, signal);
  }
}

/** Starts a local service with an empty data folder (see ServiceOptions). */
export function startService(options: ServiceOptions = {}): Promise<LocalService> {
  return LocalService.start(options);
}
