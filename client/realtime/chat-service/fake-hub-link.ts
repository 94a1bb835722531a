import { HubLink, HubLinkFactory, HubLinkSettings } from './hub-link';

type Callback = (...args: never[]) => void;

/**
 * A hub connection that stays in the test: it records what the client invokes and lets the
 * test play the server's part (events, drops, reconnects, closes).
 */
export class FakeHubLink implements HubLink {
  readonly invoked: string[] = [];
  readonly failingMethods = new Set<string>();
  stopped = false;
  private readonly handlers = new Map<string, (...args: unknown[]) => void>();
  private readonly reconnectingCallbacks: Callback[] = [];
  private readonly reconnectedCallbacks: Callback[] = [];
  private readonly closeCallbacks: Callback[] = [];
  private pendingStart: { resolve: () => void; reject: (error: Error) => void } | null = null;

  constructor(
    readonly settings: HubLinkSettings,
    private readonly startOutcome: 'ok' | 'fail' | 'hold',
  ) {}

  on(name: string, handler: (...args: unknown[]) => void): void {
    this.handlers.set(name, handler);
  }

  onreconnecting(callback: Callback): void {
    this.reconnectingCallbacks.push(callback);
  }

  onreconnected(callback: Callback): void {
    this.reconnectedCallbacks.push(callback);
  }

  onclose(callback: Callback): void {
    this.closeCallbacks.push(callback);
  }

  start(): Promise<void> {
    if (this.startOutcome === 'ok') return Promise.resolve();
    if (this.startOutcome === 'fail') return Promise.reject(new Error('hub unreachable'));
    return new Promise((resolve, reject) => (this.pendingStart = { resolve, reject }));
  }

  /** Ends a start that was held. */
  finishStart(error?: Error): void {
    if (error) this.pendingStart?.reject(error);
    else this.pendingStart?.resolve();
    this.pendingStart = null;
  }

  stop(): Promise<void> {
    if (!this.stopped) {
      this.stopped = true;
      this.close();
    }
    return Promise.resolve();
  }

  invoke<T = unknown>(method: string, ...args: unknown[]): Promise<T> {
    this.invoked.push(`${method} ${args.join(' ')}`);
    return this.failingMethods.has(method)
      ? Promise.reject(new Error(`${method} refused`))
      : Promise.resolve(undefined as T);
  }

  /** Plays a server event. */
  emit(name: string, ...args: unknown[]): void {
    this.handlers.get(name)?.(...args);
  }

  /** The connection dropped; automatic retries begin. */
  drop(): void {
    for (const callback of this.reconnectingCallbacks) callback();
  }

  /** An automatic retry succeeded. */
  reconnect(): void {
    for (const callback of this.reconnectedCallbacks) callback();
  }

  /** The connection closed for good. */
  close(): void {
    for (const callback of this.closeCallbacks) callback();
  }
}

/** Builds fake connections; each start succeeds unless told otherwise beforehand. */
export class FakeHub {
  readonly links: FakeHubLink[] = [];
  readonly outcomes: ('ok' | 'fail' | 'hold')[] = [];
  readonly factory: HubLinkFactory = (settings) => {
    const link = new FakeHubLink(settings, this.outcomes.shift() ?? 'ok');
    this.links.push(link);
    return link;
  };

  /** The newest connection. */
  get current(): FakeHubLink {
    const link = this.links.at(-1);
    if (!link) throw new Error('no connection was built');
    return link;
  }
}
