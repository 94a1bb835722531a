// End-to-end chat latency: one client sends over REST (sendChatMessage), another receives
// "ReceiveMessage" through the official SignalR client; p50 and p99 over 1 000 messages.
// Usage: node service/bench/chat-latency.ts [path/to/cloverhub-service] [messages]
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { createWorld, percentile, sendChatMessage } from './bench-world.ts';

// The SignalR client is installed with the end-to-end tests.
const require = createRequire(new URL('../../e2e/package.json', import.meta.url));
const signalr = require('@microsoft/signalr') as typeof import('@microsoft/signalr');

const service = resolve(process.argv[2] ?? 'build/service/cloverhub-service');
const messageCount = Number(process.argv[3] ?? 1000);
/** Longest wait for one message to arrive. */
const deliveryTimeoutMs = 5_000;
const targetP50Ms = 10;
const targetP99Ms = 40;

/** The whole run is bounded: a hung step ends it with a failure instead of waiting forever. */
const overallTimeoutMs = 180_000;
setTimeout(() => {
  console.error('benchmark timed out');
  process.exit(1);
}, overallTimeoutMs).unref();

const world = await createWorld(service, 1);
const receiver = new signalr.HubConnectionBuilder()
  .withUrl(`${world.url}/hubs/chat`, { accessTokenFactory: () => world.members[0]!.token })
  .configureLogging(signalr.LogLevel.None)
  .build();
try {
  await receiver.start();
  await receiver.invoke('JoinRoom', world.room);
  let waiting: { content: string; done: () => void } | undefined;
  receiver.on('ReceiveMessage', (message: { content: string }) => {
    if (waiting && message.content === waiting.content) waiting.done();
  });
  const latencies: number[] = [];
  for (let index = 0; index < messageCount; index += 1) {
    const content = `latency ${index}`;
    const startedAt = performance.now();
    const received = new Promise<void>((done, fail) => {
      waiting = { content, done };
      setTimeout(() => fail(new Error(`message ${index} never arrived`)), deliveryTimeoutMs).unref();
    });
    await Promise.all([sendChatMessage(world, world.owner, content), received]);
    latencies.push(performance.now() - startedAt);
  }
  latencies.sort((a, b) => a - b);
  console.log(
    `chat latency: ${messageCount} messages REST send -> ReceiveMessage: p50 ${percentile(latencies, 0.5).toFixed(1)} ms, ` +
      `p99 ${percentile(latencies, 0.99).toFixed(1)} ms (targets p50 < ${targetP50Ms} ms, p99 < ${targetP99Ms} ms)`,
  );
} finally {
  await receiver.stop().catch(() => undefined);
  world.stop();
}
