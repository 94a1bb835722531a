// End-to-end latency of a chat message: from `sendChatMessage` by one client to
// `messageReceived$` on another, through the local service. Run with Node 24 from e2e/:
//   node support/chat-latency-benchmark.ts [count]
// Prints one line per figure and "chat-latency p50_ms=… p99_ms=…" for scripts to read.
import { ChatClient, launchBrowser } from './chat-harness.ts';
import { startService } from './service.ts';
import { getJson, signInDemo } from './accounts.ts';

const count = Number(process.argv[2] ?? 1000);
const service = await startService({ demo: true });
const browser = await launchBrowser();
try {
  const owner = await signInDemo(service.url, 'ada@example.com');
  const mine = await getJson<{ communities: { id: string; name: string }[] }>(
    service.url,
    '/community/mine',
    owner.token,
  );
  const communityId = mine.communities.find((c) => c.name === 'Analytical Engines')!.id;
  const created = await fetch(`${service.url}/api/community/${communityId}/chatrooms`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${owner.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ name: 'latency', isActive: true, isAdminOnly: false, isFree: true, planIds: [] }),
  });
  if (!created.ok) throw new Error(`room creation answered ${created.status}`);
  const rooms = await getJson<{ rooms: { id: string; name: string }[] }>(
    service.url,
    `/community/${communityId}/chatrooms`,
    owner.token,
  );
  const roomId = rooms.rooms.find((r) => r.name === 'latency')!.id;

  const clients: ChatClient[] = [];
  for (const email of ['ada@example.com', 'grace@example.com']) {
    const session = await signInDemo(service.url, email);
    const client = await ChatClient.open(browser, service.url);
    await client.run('signIn', session.token, session.refreshToken, session.user);
    await client.run('start');
    await client.run('joinRoom', roomId);
    clients.push(client);
  }
  const [sender, receiver] = clients as [ChatClient, ChatClient];

  // One page loop sends the messages one after the other; the other page notes arrivals.
  const sent = await sender.page.evaluate(
    async ([community, room, total]) => {
      const harness = (
        window as unknown as {
          chatHarness: { sendTimed(c: string, r: string, t: string): Promise<{ id: string; sentAt: number }> };
        }
      ).chatHarness;
      const results: { id: string; sentAt: number }[] = [];
      for (let i = 0; i < total; i++) results.push(await harness.sendTimed(community, room, `latency ${i}`));
      return results;
    },
    [communityId, roomId, count] as const,
  );
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const arrivals = await receiver.run<(number | null)[]>(
    'arrivals',
    sent.map((message) => message.id),
  );
  const latencies = sent
    .map((message, i) => (arrivals[i] === null ? null : arrivals[i]! - message.sentAt))
    .filter((value): value is number => value !== null)
    .sort((a, b) => a - b);
  const percentile = (p: number) =>
    latencies[Math.min(latencies.length - 1, Math.ceil((p / 100) * latencies.length) - 1)]!;
  console.log(`messages sent: ${sent.length}, received: ${latencies.length}`);
  console.log(
    `chat-latency p50_ms=${percentile(50).toFixed(2)} p99_ms=${percentile(99).toFixed(2)} (targets: p50 < 10, p99 < 40)`,
  );
  if (latencies.length !== sent.length) process.exitCode = 1;
} finally {
  await browser.close();
  await service.stop();
}
