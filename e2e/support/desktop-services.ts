import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { ChildProcess } from 'node:child_process';
import { resolve } from 'node:path';
import { paths } from './paths.ts';
import { startProcess } from './processes.ts';

const run = promisify(execFile);

// How long a test waits for the stand-in services to see something.
const EVENT_TIMEOUT_MS = 30_000;

/** One line printed by the stand-in services. */
export type DesktopServiceEvent = { event: string } & Record<string, unknown>;

/**
 * The stand-in tray host and notification service on the test's session bus (run the tests
 * under dbus-run-session). Every event they see is collected.
 */
export class FakeDesktopServices {
  readonly events: DesktopServiceEvent[] = [];
  private waiters: Array<() => void> = [];

  readonly process: ChildProcess;

  private constructor(child: ChildProcess) {
    this.process = child;
    let buffer = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      buffer += chunk.toString();
      let newline: number;
      while ((newline = buffer.indexOf('\n')) >= 0) {
        const line = buffer.slice(0, newline);
        buffer = buffer.slice(newline + 1);
        if (line.trim()) this.events.push(JSON.parse(line) as DesktopServiceEvent);
      }
      for (const wake of this.waiters.splice(0)) wake();
    });
  }

  static async start(options: { watcher?: boolean; notifications?: boolean } = {}): Promise<FakeDesktopServices> {
    const args: string[] = [];
    if (options.watcher === false) args.push('--no-watcher');
    if (options.notifications === false) args.push('--no-notifications');
    const services = new FakeDesktopServices(startProcess(fakeServicesPath(), args));
    await services.waitFor((e) => e.event === 'ready');
    return services;
  }

  /**
   * Clicks the newest notification as a user would: the stand-in reports the action to everyone
   * and answers with the notification's number. Fails when the notification does not offer it.
   */
  async invokeNotificationAction(action: string): Promise<number> {
    const answer = await busCall(
      'org.freedesktop.Notifications',
      '/Control',
      'com.cloverhub.tests.NotificationControl.InvokeAction',
      action,
    );
    // gdbus prints the answer as "(uint32 7,)".
    return Number(/(\d+),\)/.exec(answer)?.[1]);
  }

  /** Resolves with the first collected event that matches, waiting for it when needed. */
  async waitFor(match: (event: DesktopServiceEvent) => boolean, after = 0): Promise<DesktopServiceEvent> {
    const deadline = Date.now() + EVENT_TIMEOUT_MS;
    for (;;) {
      const found = this.events.slice(after).find(match);
      if (found) return found;
      if (Date.now() > deadline || this.process.exitCode !== null) {
        throw new Error(`no matching desktop-service event; saw ${JSON.stringify(this.events)}`);
      }
      await new Promise<void>((wake) => {
        this.waiters.push(wake);
        setTimeout(wake, 200);
      });
    }
  }
}

function fakeServicesPath(): string {
  return process.env['CLOVERHUB_FAKE_SERVICES'] ?? resolve(paths.host, '..', 'fake_desktop_services');
}

/** The titles of the display's top-level windows, as a task bar reads them. */
export async function windowTitles(display: string): Promise<string[]> {
  const { stdout } = await run(resolve(paths.host, '..', 'window_titles'), [], {
    env: { ...process.env, DISPLAY: display },
  });
  return stdout.split('\n').filter(Boolean);
}

/** Calls a D-Bus method with gdbus and returns its printed answer. */
export async function busCall(dest: string, path: string, method: string, ...args: string[]): Promise<string> {
  const { stdout } = await run('gdbus', [
    'call',
    '--session',
    '--dest',
    dest,
    '--object-path',
    path,
    '--method',
    method,
    '--',
    ...args,
  ]);
  return stdout;
}
