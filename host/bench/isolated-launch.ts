// One benchmark launch of a window program (the host or the bare web-view window), alone: its
// own runtime folder (so the single-instance socket never meets a running copy and hands over
// to it), its own data, cache and config folders, its own session bus, and a private network
// namespace with only loopback up (so port 5080 and every other port cannot clash with
// anything outside). The program prints "first-paint" when its first page is on screen.
import { spawn } from 'node:child_process';
import type { ChildProcess } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { descendants, findProgram } from './tree-memory.ts';

export interface Launch {
  child: ChildProcess;
  /** The program's own process (below the namespace shell and the bus runner). */
  programPid(): number | undefined;
  /** Resolves with milliseconds from spawn to the first paint; rejects on exit or timeout. */
  painted: Promise<number>;
  /** Kills the whole launch and waits until none of its processes is left. */
  stop(): Promise<void>;
}

const WRAPPER = 'ip link set lo up && exec dbus-run-session -- "$@"';
/** How long stop() waits for every process of a launch to be gone. */
const STOP_TIMEOUT_MS = 10_000;

export function launchIsolated(program: string, args: string[], display: string, paintTimeoutMs: number): Launch {
  const root = mkdtempSync(join(tmpdir(), 'cloverhub-bench-'));
  const runtime = join(root, 'runtime');
  mkdirSync(runtime, { mode: 0o700 });
  const start = performance.now();
  const child = spawn('unshare', ['-n', '--', 'sh', '-c', WRAPPER, 'sh', program, ...args], {
    env: {
      ...process.env,
      DISPLAY: display,
      XDG_RUNTIME_DIR: runtime,
      XDG_DATA_HOME: join(root, 'data'),
      XDG_CACHE_HOME: join(root, 'cache'),
      XDG_CONFIG_HOME: join(root, 'config'),
      CLOVERHUB_PAINT_PROBE: '1',
      CLOVERHUB_UPDATE_ENDPOINT: 'https://127.0.0.1:9/app-releases/latest.json',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let errors = '';
  child.stderr!.on('data', (chunk: Buffer) => {
    errors = (errors + chunk.toString()).slice(-2000);
  });
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  const painted = new Promise<number>((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`${program} did not paint in ${paintTimeoutMs} ms`)),
      paintTimeoutMs,
    );
    let text = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('first-paint')) {
        clearTimeout(timer);
        resolve(performance.now() - start);
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${program} exited (${code}) before painting: ${errors.trim()}`));
    });
  });
  painted.catch(() => undefined);
  let seen: number[] = [];
  return {
    child,
    painted,
    programPid: () => (child.pid === undefined ? undefined : findProgram(child.pid, program)),
    async stop() {
      if (child.pid !== undefined) {
        seen = descendants(child.pid);
        try {
          process.kill(-child.pid, 'SIGKILL');
        } catch {
          // Already gone.
        }
        for (const pid of seen) {
          try {
            process.kill(pid, 'SIGKILL');
          } catch {
            // Already gone, or left the group and ended on its own.
          }
        }
      }
      await exited;
      const deadline = Date.now() + STOP_TIMEOUT_MS;
      while (seen.some(alive) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
      rmSync(root, { recursive: true, force: true });
    },
  };
}

function alive(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/** A private X server; the display number is chosen by the server itself. */
export function startDisplay(): Promise<{ xvfb: ChildProcess; display: string }> {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    (xvfb.stdio[3] as NodeJS.ReadableStream).on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve({ xvfb, display: `:${text.trim()}` });
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited (${code})`)));
  });
}

/**
 * Copies of the programs and the client build for one benchmark run, so that a rebuild in the
 * working tree while the run goes on (a relinked host, a client build that is half written)
 * cannot fail or change its launches. remove() deletes them.
 */
export function snapshot(
  programs: string[],
  clientDir: string,
): { programs: string[]; clientDir: string; remove(): void } {
  const root = mkdtempSync(join(tmpdir(), 'cloverhub-bench-build-'));
  const copies = programs.map((program) => {
    const copy = join(root, basename(program));
    copyFileSync(program, copy);
    return copy;
  });
  cpSync(clientDir, join(root, 'client'), { recursive: true });
  return {
    programs: copies,
    clientDir: join(root, 'client'),
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}
