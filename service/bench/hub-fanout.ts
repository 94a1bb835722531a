// Hub fan-out: one chat message to 500 WebSocket clients in one room, p50 and p99 of the time
// from the REST send to each client's receipt of "ReceiveMessage".
// Usage: node service/bench/hub-fanout.ts [path/to/cloverhub-service] [clients] [messages]
import { resolve } from 'node:path';
import { createWorld, percentile, sendChatMessage } from './bench-world.ts';
import type { BenchWorld, Member } from './bench-world.ts';

const RS = '\x1e';
const service = resolve(process.argv[2] ?? 'build/service/cloverhub-service');
const clientCount = Number(process.argv[3] ?? 500);
const messageCount = Number(process.argv[4] ?? 20);
/** Longest wait for every client to receive one message. */
const deliveryTimeoutMs = 10_000;
/** Pause between messages, so each one is measured on a quiet hub. */
const pauseMs = 100;
/** Clients connect this many at a time. */
const connectBatch = 50;
const targetP99Ms = 50;

interface Client {
  socket: WebSocket;
  onMessage: (content: string) => void;
}

async function connectClient(world: BenchWorld, member: Member, deliver: (content: string) => void): Promise<Client> {
  const negotiate = await fetch(`${world.url}/hubs/chat/negotiate?negotiateVersion=1`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${member.token}` },
  });
  const { connectionToken } = (await negotiate.json()) as { connectionToken: string };
  const socket = new WebSocket(
    `${world.url.replace('http', 'ws')}/hubs/chat?id=${encodeURIComponent(connectionToken)}` +
      `&access_token=${encodeURIComponent(member.token)}`,
  );
  const client: Client = { socket, onMessage: deliver };
  await new Promise<void>((done, fail) => {
    let joined = false;
    socket.addEventListener('error', () => fail(new Error('WebSocket failed')));
    socket.addEventListener('open', () => socket.send(JSON.stringify({ protocol: 'json', version: 1 }) + RS));
    socket.addEventListener('message', (event) => {
      for (const record of String(event.data).split(RS)) {
        if (!record) continue;
        const message = JSON.parse(record) as {
          type?: number;
          target?: string;
          arguments?: { content: string }[];
          error?: string;
        };
        if (message.type === undefined && !joined) {
          socket.send(JSON.stringify({ type: 1, invocationId: '1', target: 'JoinRoom', arguments: [world.room] }) + RS);
        } else if (message.type === 3 && !joined) {
          joined = true;
          if (message.error) fail(new Error(message.error));
          else done();
        } else if (message.type === 1 && message.target === 'ReceiveMessage') {
          client.onMessage(message.arguments![0]!.content);
        }
      }
    });
  });
  return client;
}

/** The whole run is bounded: a hung step ends it with a failure instead of waiting forever. */
const overallTimeoutMs = 180_000;
setTimeout(() => {
  console.error('benchmark timed out');
  process.exit(1);
}, overallTimeoutMs).unref();

const world = await createWorld(service, clientCount);
const clients: Client[] = [];
try {
  let pending: { content: string; sentAt: number; remaining: number; done: () => void } | undefined;
  const latencies: number[] = [];
  const deliver = (content: string) => {
    if (!pending || content !== pending.content) return;
    latencies.push(performance.now() - pending.sentAt);
    pending.remaining -= 1;
    if (pending.remaining === 0) pending.done();
  };
  for (let first = 0; first < clientCount; first += connectBatch) {
    const batch = world.members
      .slice(first, first + connectBatch)
      .map((member) => connectClient(world, member, deliver));
    clients.push(...(await Promise.all(batch)));
  }
  for (let index = 0; index < messageCount; index += 1) {
    const content = `fan-out ${index}`;
    const delivered = new Promise<void>((done, fail) => {
      pending = { content, sentAt: performance.now(), remaining: clients.length, done };
      setTimeout(() => fail(new Error(`message ${index} did not reach every client`)), deliveryTimeoutMs).unref();
    });
    await sendChatMessage(world, world.owner, content);
    await delivered;
    await new Promise((done) => setTimeout(done, pauseMs));
  }
  latencies.sort((a, b) => a - b);
  const p50 = percentile(latencies, 0.5);
  const p99 = percentile(latencies, 0.99);
  console.log(
    `hub fan-out: ${clients.length} clients x ${messageCount} messages: p50 ${p50.toFixed(1)} ms, ` +
      `p99 ${p99.toFixed(1)} ms (target p99 < ${targetP99Ms} ms)`,
  );
} finally {
  for (const client of clients) client.socket.close();
  world.stop();
}
