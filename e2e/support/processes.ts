import { spawn } from 'node:child_process';
import type { ChildProcess, SpawnOptions } from 'node:child_process';
import { createServer } from 'node:net';
import { once } from 'node:events';

// How long a helper process may take to say it is ready before the test gives up.
const READY_TIMEOUT_MS = 20_000;

// How much of each output stream is kept for waitForOutput and error messages.
const OUTPUT_TAIL_CHARS = 64 * 1024;

/** Every process a test started, so that teardown can end them all even after a failure. */
const started = new Set<ChildProcess>();

/** The latest output of every piped stream of a started process. */
const tails = new WeakMap<NodeJS.ReadableStream, { text: string }>();

// Every piped stream is read all the time: a pipe nobody reads fills up, and a chatty child
// (the service's request log, a host's diagnostics, anything the child starts in turn) would
// then block on its next write and hang the test.
function keepReading(stream: NodeJS.ReadableStream | null): void {
  if (!stream) return;
  const tail = { text: '' };
  tails.set(stream, tail);
  stream.on('data', (chunk: Buffer) => {
    tail.text = (tail.text + chunk.toString()).slice(-OUTPUT_TAIL_CHARS);
  });
}

export function startProcess(command: string, args: string[], options: SpawnOptions = {}): ChildProcess {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  started.add(child);
  child.once('exit', () => started.delete(child));
  keepReading(child.stdout);
  keepReading(child.stderr);
  return child;
}

/** Ends a process (SIGTERM unless told, SIGKILL if it lingers) and resolves once it has exited. */
export async function stopProcess(child: ChildProcess, signal: NodeJS.Signals = 'SIGTERM'): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = once(child, 'exit');
  child.kill(signal);
  const timer = setTimeout(() => child.kill('SIGKILL'), 5_000);
  await exited;
  clearTimeout(timer);
}

export async function stopAll(): Promise<void> {
  await Promise.all([...started].map(stopProcess));
}

/** Resolves with the first match of pattern in the stream's text, or fails on exit or timeout. */
export function waitForOutput(
  child: ChildProcess,
  stream: NodeJS.ReadableStream | null,
  pattern: RegExp,
  what: string,
): Promise<RegExpMatchArray> {
  return new Promise((resolve, reject) => {
    // Output that arrived before this call is in the stream's tail.
    let text = (stream && tails.get(stream)?.text) ?? '';
    const timer = setTimeout(() => finish(new Error(`${what} did not start in time:\n${text}`)), READY_TIMEOUT_MS);
    const onData = (chunk: Buffer) => {
      text += chunk.toString();
      const match = text.match(pattern);
      if (match) finish(null, match);
    };
    const onExit = (code: number | null) => finish(new Error(`${what} exited early (${code}):\n${text}`));
    function finish(error: Error | null, match?: RegExpMatchArray) {
      clearTimeout(timer);
      stream?.off('data', onData);
      child.off('exit', onExit);
      if (error) reject(error);
      else resolve(match!);
    }
    const early = text.match(pattern);
    if (early) return finish(null, early);
    stream?.on('data', onData);
    child.once('exit', onExit);
  });
}

export async function freePort(): Promise<number> {
  const server = createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const address = server.address();
  server.close();
  if (!address || typeof address === 'string') throw new Error('no port');
  return address.port;
}
