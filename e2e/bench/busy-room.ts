// A busy chat room in the web client, in Chromium against the local service: how long the room
// takes to show its newest page, how smoothly a reader scrolls back through its history and what
// that leaves in memory, and how soon a message typed by one member is drawn on another's screen.
// Run with Node 24 from e2e/ (port 5080 must come free; it is waited for, never taken away):
//   node bench/busy-room.ts [messages]
// Figures, not pass/fail: the targets are printed next to them.
import type { Page } from 'playwright-core';
import { signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { createFreeRoom, findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser, openRoom, sidebarRoom } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { stopAll } from '../support/processes.ts';
import { serveClient } from '../support/static-server.ts';
import { armOpen, scrollUpTo, watchDrawn } from './frame-probes.ts';
import type { FrameTimes } from './frame-probes.ts';
import { ms, sleep, spread, startServiceWhenPortFree } from './bench-figures.ts';

const MESSAGES = Number(process.argv[2] ?? 10_000);
const OPENS = 7;
const SCROLL_BACK = 2_000;
const SCROLL_STEP_PX = 400;
const SENDS = 100;
// Enough requests in flight to keep the service's workers busy without starving the machine.
const SEED_CONCURRENCY = 12;
const SEED_BUDGET_MS = 120_000;
const WAIT_MS = 30_000;
const COMMUNITY = 'Analytical Engines';
const ROOM = 'busy';
const OTHER_ROOM = 'general';
const AUTHORS = ['ada@example.com', 'grace@example.com', 'sam@example.com'];
const MB = 1024 * 1024;

interface Message {
  id: string;
}

/**
 * Writes the room's history over the API, several requests at a time and by three authors in
 * turn, so that rows alternate between full and continued ones as in a real conversation. Stops
 * at the time budget and returns how many were written.
 */
async function seed(serviceUrl: string, sessions: Session[], communityId: string, roomId: string): Promise<number> {
  const path = `/community/${communityId}/chatrooms/${roomId}/messages`;
  const deadline = Date.now() + SEED_BUDGET_MS;
  let next = 0;
  const worker = async () => {
    while (next < MESSAGES && Date.now() < deadline) {
      const i = next++;
      const words = 'the engine weaves algebraic patterns as the loom weaves flowers and leaves'.split(' ');
      const content = `history ${i + 1}: ${words.slice(0, 3 + (i % words.length)).join(' ')}`;
      await sendJson(serviceUrl, 'POST', path, sessions[Math.floor(i / 3) % sessions.length]!.token, { content });
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
  return Math.min(next, MESSAGES);
}

/** The ids of the room's newest messages, newest first, read page by page as the client would. */
async function newestIds(serviceUrl: string, token: string, path: string, count: number): Promise<string[]> {
  const ids: string[] = [];
  let before: string | null = null;
  while (ids.length < count) {
    const query: string = before ? `?pageSize=100&before=${encodeURIComponent(before)}` : '?pageSize=100';
    const response = await fetch(`${serviceUrl}/api${path}${query}`, { headers: { Authorization: `Bearer ${token}` } });
    if (!response.ok) throw new Error(`GET ${path} answered ${response.status}`);
    const page = (await response.json()) as { messages: Message[]; hasMore: boolean; oldestTimestamp: string | null };
    ids.push(...page.messages.map((m) => m.id).reverse());
    if (!page.hasMore || !page.oldestTimestamp) break;
    before = page.oldestTimestamp;
  }
  return ids.slice(0, count);
}

/** Opens the busy room from the sidebar OPENS times, leaving it for another room in between. */
async function timeOpens(page: Page, newestId: string): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < OPENS; run++) {
    await sidebarRoom(page, OTHER_ROOM).click({ timeout: WAIT_MS });
    await page.getByRole('heading', { name: OTHER_ROOM, exact: true }).waitFor({ timeout: WAIT_MS });
    await page.locator(`[id="message-${newestId}"]`).waitFor({ state: 'detached', timeout: WAIT_MS });
    // The other room's own requests finish first, so that only the busy room's work is timed.
    await sleep(200);
    const drawn = await armOpen(page, `message-${newestId}`, WAIT_MS);
    await sidebarRoom(page, ROOM).click({ timeout: WAIT_MS });
    times.push(await drawn());
  }
  return times;
}

/** Scrolls the pane up a step a frame until the row SCROLL_BACK above the newest is in view. */
async function scrollBack(page: Page, targetId: string): Promise<FrameTimes> {
  await page.locator('app-room-view .pane').waitFor({ timeout: WAIT_MS });
  return scrollUpTo(page, 'app-room-view .pane', `message-${targetId}`, SCROLL_STEP_PX, 5 * 60_000);
}

/** The page's live JS heap (after a collection, so garbage does not count) and its element count. */
async function pageWeight(member: MemberBrowser): Promise<{ heapMb: number; heapBeforeGcMb: number; nodes: number }> {
  const cdp = await member.context.newCDPSession(member.page);
  const before = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  await cdp.send('HeapProfiler.collectGarbage');
  const after = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  await cdp.detach();
  const nodes = await member.page.evaluate(() => document.getElementsByTagName('*').length);
  return { heapMb: after / MB, heapBeforeGcMb: before / MB, nodes };
}

/** One member types each message and presses Enter; returns keydown-to-drawn times on the other's page. */
async function timeSends(sender: Page, receiver: Page): Promise<number[]> {
  const composer = sender.getByRole('textbox', { name: `Message #${ROOM}` });
  const received = await watchDrawn(receiver, /^relay (\d+)$/);
  await sender.evaluate(() => {
    const keyed: Record<string, number> = {};
    (window as unknown as { keyed: Record<string, number> }).keyed = keyed;
    document.addEventListener(
      'keydown',
      (event) => {
        const field = event.target as HTMLTextAreaElement;
        if (event.key === 'Enter' && field.value)
          keyed[field.value.trim()] = performance.timeOrigin + performance.now();
      },
      true,
    );
  });
  for (let i = 0; i < SENDS; i++) {
    await composer.fill(`relay ${i}`);
    await composer.press('Enter');
    await received.waitFor(String(i), WAIT_MS);
  }
  const keyed = await sender.evaluate(() => (window as unknown as { keyed: Record<string, number> }).keyed);
  const drawn = await received.all();
  return Array.from({ length: SENDS }, (_, i) => drawn[String(i)]! - keyed[`relay ${i}`]!);
}

const client = await serveClient();
const service = await startServiceWhenPortFree(client.url);
const members: MemberBrowser[] = [];
try {
  const sessions = await Promise.all(AUTHORS.map((email) => signInDemo(service.url, email)));
  const owner = sessions[0]!;
  const { communityId } = await findCommunity(service.url, owner.token, COMMUNITY);
  const roomId = await createFreeRoom(service.url, owner.token, communityId, ROOM);
  const seedStart = Date.now();
  const written = await seed(service.url, sessions, communityId, roomId);
  const seconds = ((Date.now() - seedStart) / 1000).toFixed(1);
  const cut = written < MESSAGES ? ` (the ${SEED_BUDGET_MS / 1000} s budget ran out before ${MESSAGES})` : '';
  console.log(`seeded ${written} messages in ${seconds} s${cut}`);
  const ids = await newestIds(
    service.url,
    owner.token,
    `/community/${communityId}/chatrooms/${roomId}/messages`,
    1 + SCROLL_BACK,
  );
  if (ids.length <= SCROLL_BACK) throw new Error(`the room holds only ${ids.length} messages`);

  const reader = await openMemberBrowser(service.url, client.url, 'ada@example.com');
  members.push(reader);
  await openRoom(reader.page, COMMUNITY, OTHER_ROOM);
  const opens = await timeOpens(reader.page, ids[0]!);
  const open = spread(opens);

  const scroll = await scrollBack(reader.page, ids[SCROLL_BACK]!);
  const weight = await pageWeight(reader);

  const writer = await openMemberBrowser(service.url, client.url, 'grace@example.com');
  members.push(writer);
  await reader.page.goto(client.url + '/app');
  await openRoom(reader.page, COMMUNITY, ROOM);
  await openRoom(writer.page, COMMUNITY, ROOM);
  const sends = spread(await timeSends(writer.page, reader.page));

  const interval = spread(scroll.intervals);
  const work = spread(scroll.work);
  console.log(
    `busy room (${written} messages): open to newest page drawn median ${ms(open.p50)} ms ` +
      `(runs ${opens.map(ms).join(', ')}; target < 100 ms)`,
  );
  console.log(
    `  scroll back ${SCROLL_BACK} (${scroll.intervals.length} frames, ${(scroll.totalMs / 1000).toFixed(1)} s): ` +
      `frame interval p50/p95/max ${ms(interval.p50)}/${ms(interval.p95)}/${ms(interval.max)} ms, ` +
      `work in frame p50/p95/max ${ms(work.p50)}/${ms(work.p95)}/${ms(work.max)} ms (target p95 < 16 ms)`,
  );
  console.log(
    `  after it: heap ${weight.heapMb.toFixed(1)} MB live (${weight.heapBeforeGcMb.toFixed(1)} MB before collection; ` +
      `target < 60 MB), DOM nodes ${weight.nodes} (target < 5000)`,
  );
  console.log(
    `  send→render on another client p50/p99 ${ms(sends.p50)}/${ms(sends.p99)} ms over ${SENDS} (target 10/40 ms)`,
  );
} finally {
  for (const member of members) await member.context.close().catch(() => undefined);
  client.server.close();
  await service.stop();
  await stopAll();
}
