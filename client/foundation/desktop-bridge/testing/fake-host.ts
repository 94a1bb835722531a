import { vi } from 'vitest';
import { HOST_MARKER } from '../host-channel';

type Handler = (payload: unknown) => void;

/**
 * A stand-in for the desktop host on the test page: records the commands it is sent, answers
 * each from `answers` (an Error rejects, a function is called with the arguments) and lets the
 * test send events. `removeFakeHost` takes it away again.
 */
export function installFakeHost(answers: Record<string, unknown> = {}) {
  const invoked: { command: string; args?: object }[] = [];
  const listeners = new Map<string, Handler>();
  const marker = {
    invoke: vi.fn(async (command: string, args?: object) => {
      invoked.push({ command, args });
      const answer = answers[command];
      if (answer instanceof Error) throw answer;
      return typeof answer === 'function' ? (answer as (args?: object) => unknown)(args) : answer;
    }),
    listen: vi.fn((event: string, handler: Handler) => {
      listeners.set(event, handler);
      return () => listeners.delete(event);
    }),
  };
  (window as unknown as Record<string, unknown>)[HOST_MARKER] = marker;
  return {
    invoked,
    commands: () => invoked.map((call) => call.command),
    emit: (event: string, payload: unknown) => listeners.get(event)?.(payload),
    listening: (event: string) => listeners.has(event),
    marker,
  };
}

/** Removes the stand-in host from the test page. */
export function removeFakeHost(): void {
  delete (window as unknown as Record<string, unknown>)[HOST_MARKER];
}
