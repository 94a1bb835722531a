// Inbox broadcast: an administrator broadcasts to all 1 000 members of a community, then to 500
// chosen ones. Measures the time from the request until every thread holds the message and
// until every connected chosen member received "InboxBroadcastReceived" through the official
// SignalR client, counts hub events by kind, and checks that no connection outside a broadcast
// heard of it.
// Usage: node service/bench/inbox-broadcast.ts [path/to/cloverhub-service] [members=1000]
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { createWorld } from './bench-world.ts';
import type { BenchWorld, Member } from './bench-world.ts';

// The SignalR client is installed with the end-to-end tests.
const require = createRequire(new URL('../../e2e/package.json', import.meta.url));
const signalr = require('@microsoft/signalr') as typeof import('@microsoft/signalr');
type HubConnection = import('@microsoft/signalr').HubConnection;

const service = resolve(process.argv[2] ?? 'build/service/cloverhub-service');
const memberCount = Number(process.argv[3] ?? 1000);
/** Connected members that each broadcast chooses, and connected members the second one leaves out. */
const connectedChosen = 50;
const connectedLeftOut = 5;
/** Longest wait for one broadcast to be stored and delivered. */
const deliveryTimeoutMs = 10_000;
const targetMs = 1000;
const hubEvents = ['InboxBroadcastReceived', 'InboxMemberUnreadChanged', 'InboxAdminUnreadChanged'] as const;

/** The whole run is bounded: a hung step ends it with a failure instead of waiting forever. */
const overallTimeoutMs = 300_000;
setTimeout(() => {
  console.error('benchmark timed out');
  process.exit(1);
}, overallTimeoutMs).unref();

interface Listener {
  connection: HubConnection;
  /** Events received, by kind, with the content of each broadcast. */
  events: { kind: string; content?: string }[];
  onBroadcast?: (content: string) => void;
}

async function listen(world: BenchWorld, member: Member, joins: [string, string][]): Promise<Listener> {
  const connection = new signalr.HubConnectionBuilder()
    .withUrl(`${world.url}/hubs/chat`, { accessTokenFactory: () => member.token })
    .configureLogging(signalr.LogLevel.None)
    .build();
  const listener: Listener = { connection, events: [] };
  for (const kind of hubEvents) {
    connection.on(kind, (argument: { content?: string }) => {
      listener.events.push({ kind, content: argument?.content });
      if (kind === 'InboxBroadcastReceived') listener.onBroadcast?.(argument.content!);
    });
  }
  await connection.start();
  for (const [method, id] of joins) await connection.invoke(method, id);
  return listener;
}

async function api<T>(world: BenchWorld, path: string, init: RequestInit = {}): Promise<T> {
  const response = await fetch(`${world.url}/api/community/${world.community}${path}`, {
    ...init,
    headers: { Authorization: `Bearer ${world.owner.token}`, 'Content-Type': 'application/json' },
  });
  if (!response.ok) throw new Error(`${path} answered ${response.status}: ${await response.text()}`);
  return (await response.json()) as T;
}

interface Figures {
  sentCount: number;
  answeredMs: number;
  storedMs: number;
  deliveredMs: number;
}

interface ThreadPage {
  totalCount: number;
  threads: { lastMessageSnippet: string | null }[];
}

/** How many threads end with the given message, read page by page. */
async function threadsEndingWith(world: BenchWorld, content: string): Promise<number> {
  let found = 0;
  for (let page = 1; ; page += 1) {
    const answer = await api<ThreadPage>(world, `/inbox?page=${page}&pageSize=100`);
    found += answer.threads.filter((thread) => thread.lastMessageSnippet === content).length;
    if (page * 100 >= answer.totalCount) return found;
  }
}

/** Broadcasts and measures; resolves once the newest thread holds it and every chosen listener heard it. */
async function measure(world: BenchWorld, chosen: Listener[], content: string, body: object): Promise<Figures> {
  let remaining = chosen.length;
  let deliveredAt = 0;
  const delivered = new Promise<void>((done, fail) => {
    for (const listener of chosen) {
      listener.onBroadcast = (received) => {
        if (received !== content) return;
        listener.onBroadcast = undefined;
        remaining -= 1;
        if (remaining > 0) return;
        deliveredAt = performance.now();
        done();
      };
    }
    const timer = setTimeout(
      () => fail(new Error(`"${content}" reached ${chosen.length - remaining} of ${chosen.length}`)),
      deliveryTimeoutMs,
    );
    timer.unref();
  });
  const startedAt = performance.now();
  const { sentCount } = await api<{ sentCount: number }>(world, '/inbox/broadcast', {
    method: 'POST',
    body: JSON.stringify({ content, ...body }),
  });
  const answeredMs = performance.now() - startedAt;
  // A broadcast is stored in one transaction, so once the most recently active thread holds it,
  // all of them do (counted below, outside the timing).
  for (;;) {
    const newest = await api<ThreadPage>(world, '/inbox?page=1&pageSize=1');
    if (newest.threads[0]?.lastMessageSnippet === content) break;
    if (performance.now() - startedAt > deliveryTimeoutMs) throw new Error(`"${content}" was not stored in time`);
  }
  const storedMs = performance.now() - startedAt;
  await delivered;
  const holding = await threadsEndingWith(world, content);
  if (holding !== sentCount)
    throw new Error(`"${content}" is the newest message of ${holding} threads, not ${sentCount}`);
  return { sentCount, answeredMs, storedMs, deliveredMs: deliveredAt - startedAt };
}

function eventCounts(listeners: Listener[]): string {
  return hubEvents
    .map((kind) => `${kind} ${listeners.reduce((sum, l) => sum + l.events.filter((e) => e.kind === kind).length, 0)}`)
    .join(', ');
}

function report(label: string, figures: Figures, listeners: Listener[]): void {
  console.log(
    `inbox broadcast to ${label}: ${figures.sentCount} threads; answered ${figures.answeredMs.toFixed(0)} ms, ` +
      `newest thread holds it ${figures.storedMs.toFixed(0)} ms, every connected chosen member received it ` +
      `${figures.deliveredMs.toFixed(0)} ms (target < ${targetMs} ms); hub events so far: ${eventCounts(listeners)}`,
  );
}

const world = await createWorld(service, memberCount);
const listeners: Listener[] = [];
try {
  const half = Math.floor(memberCount / 2);
  // The second broadcast names the first half: the chosen listeners come from it, the left-out
  // ones from the second half.
  const admin = await listen(world, world.owner, [['JoinInboxAdmin', world.community]]);
  const chosen = await Promise.all(world.members.slice(0, connectedChosen).map((member) => listen(world, member, [])));
  const leftOut = await Promise.all(
    world.members.slice(half, half + connectedLeftOut).map((member) => listen(world, member, [])),
  );
  listeners.push(admin, ...chosen, ...leftOut);

  const everyone = await measure(world, [...chosen, ...leftOut], 'To everyone', { sendToAll: true, memberIds: [] });
  report(`all ${memberCount} members`, everyone, listeners);
  const firstHalf = world.members.slice(0, half).map((member) => member.id);
  const some = await measure(world, chosen, 'To the first half', { sendToAll: false, memberIds: firstHalf });
  // A stray event would have been sent before the last chosen member's copy; give it time to land.
  await new Promise((done) => setTimeout(done, 200));
  report(`${firstHalf.length} chosen members`, some, listeners);

  // Each left-out connection heard the first broadcast (one copy, one unread signal) and nothing more.
  const strays = leftOut.reduce((sum, l) => sum + l.events.length - 2, 0);
  const memberCopiesToAdmin = admin.events.filter((event) => event.kind !== 'InboxAdminUnreadChanged').length;
  console.log(
    `inbox broadcast: events reaching the ${leftOut.length} connections left out of the second broadcast: ${strays}; ` +
      `member events reaching the administrator: ${memberCopiesToAdmin}`,
  );
  if (strays !== 0 || memberCopiesToAdmin !== 0)
    throw new Error('a broadcast reached a connection outside its audience');
} finally {
  await Promise.all(listeners.map((listener) => listener.connection.stop().catch(() => undefined)));
  world.stop();
}
