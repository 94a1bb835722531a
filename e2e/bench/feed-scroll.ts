// The Discover feed with a long history, in the web client in Chromium against the local service:
// how soon the first cards are drawn when a member opens /app, and what the page holds (elements,
// JavaScript heap) once the member has scrolled through every item.
// The open is timed in the running app (the router's navigation from another page, the app's
// start excluded) from the navigation's start to the end of the first frame with a card; a reload
// (from the document's navigation start) is printed beside it for scale.
// Run with Node 24 from e2e/ (port 5080 must come free; it is waited for, never taken away):
//   node bench/feed-scroll.ts [items]
// Figures, not pass/fail: the targets are printed next to them.
import type { Page } from 'playwright-core';
import { getJson, signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { stopAll } from '../support/processes.ts';
import { serveClient } from '../support/static-server.ts';
import { ms, sleep, spread, startServiceWhenPortFree } from './bench-figures.ts';

const ITEMS = Number(process.argv[2] ?? 500);
const OPENS = 15;
const SEED_CONCURRENCY = 8;
const WAIT_MS = 30_000;
const READER = 'grace@example.com';
const CARD = 'app-community-post-card, app-status-post-card';
// Status posts come from people who share a community with the reader; posts from its owner.
const STATUS_WRITERS = ['ada@example.com', 'sam@example.com', 'grace@example.com'];
const COMMUNITY = 'Analytical Engines';
const COMMUNITY_OWNER = 'ada@example.com';

const words =
  'the mill turns the columns of figures while the store keeps every number the cards ask for in order'.split(' ');
const sentence = (i: number, length: number) =>
  Array.from({ length }, (_, k) => words[(i + k) % words.length]).join(' ');

/** Writes `count` feed entries over the API: every third a community post, the rest status posts. */
async function seedFeed(serviceUrl: string, count: number): Promise<void> {
  const owner = await signInDemo(serviceUrl, COMMUNITY_OWNER);
  const writers: Session[] = await Promise.all(STATUS_WRITERS.map((email) => signInDemo(serviceUrl, email)));
  const { communityId } = await findCommunity(serviceUrl, owner.token, COMMUNITY);
  let next = 0;
  const worker = async () => {
    while (next < count) {
      const i = next++;
      if (i % 3 === 0) {
        await sendJson(serviceUrl, 'POST', `/community/${communityId}/posts`, owner.token, {
          title: `Engine notes ${i + 1}: ${sentence(i, 5)}`,
          excerpt: sentence(i + 3, 20),
          content: `<p>${sentence(i, 60)}</p><p>${sentence(i + 7, 40)}</p>`,
          isFree: true,
          planIds: [],
          oneTimePurchasePrice: null,
          status: 1,
          scheduledPublishAt: null,
          sendEmailNotification: false,
        });
      } else {
        await sendJson(serviceUrl, 'POST', '/status-posts', writers[i % writers.length]!.token, {
          content: `Status ${i + 1}: ${sentence(i, 12 + (i % 30))}`,
        });
      }
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
}

// Runs in the page before the client's scripts: `window.feedShown` settles with performance.now()
// at the end of the first painted frame that has a feed card; `window.armFeedProbe()` re-arms it.
function installProbe(selector: string): void {
  type Probed = { feedShown: Promise<number>; armFeedProbe: () => void };
  const probed = window as unknown as Probed;
  probed.armFeedProbe = () => {
    probed.feedShown = new Promise<number>((resolve) => {
      const observer = new MutationObserver(() => {
        if (document.querySelector(selector) === null) return;
        observer.disconnect();
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now());
          channel.port2.postMessage(null);
        });
      });
      observer.observe(document, { childList: true, subtree: true });
    });
  };
  probed.armFeedProbe();
}

function routeTo(page: Page, path: string): Promise<number> {
  return page.evaluate((to) => {
    const start = performance.now();
    history.pushState({}, '', to);
    window.dispatchEvent(new PopStateEvent('popstate', { state: {} }));
    return start;
  }, path);
}

const feedShown = (page: Page) =>
  page.evaluate(
    (limit) =>
      Promise.race([
        (window as unknown as { feedShown: Promise<number> }).feedShown,
        new Promise<never>((_, reject) => setTimeout(() => reject(new Error('no feed card was drawn')), limit)),
      ]),
    WAIT_MS,
  );

async function timeInAppOpens(page: Page): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < OPENS; run++) {
    await routeTo(page, '/app/explore');
    await page.locator(CARD).first().waitFor({ state: 'detached', timeout: WAIT_MS });
    await sleep(300);
    await page.evaluate(() => (window as unknown as { armFeedProbe: () => void }).armFeedProbe());
    const start = await routeTo(page, '/app');
    times.push((await feedShown(page)) - start);
  }
  return times;
}

async function timeReloads(page: Page): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < OPENS; run++) {
    await page.reload({ waitUntil: 'commit' });
    times.push(await feedShown(page));
  }
  return times;
}

/** Scrolls the feed to its end the way a reader does, until every item is drawn. */
async function scrollToEnd(page: Page, total: number): Promise<number> {
  const deadline = Date.now() + 5 * 60_000;
  let drawn = 0;
  while (Date.now() < deadline) {
    drawn = await page.locator(CARD).count();
    if (drawn >= total) return drawn;
    await page.locator(CARD).last().scrollIntoViewIfNeeded();
    await page.mouse.wheel(0, 4000);
    await sleep(150);
  }
  throw new Error(`only ${drawn} of ${total} feed items were drawn after five minutes of scrolling`);
}

const client = await serveClient();
const service = await startServiceWhenPortFree(client.url);
let reader: MemberBrowser | undefined;
try {
  const seedStart = Date.now();
  await seedFeed(service.url, ITEMS);
  const seedSeconds = ((Date.now() - seedStart) / 1000).toFixed(1);
  const session = await signInDemo(service.url, READER);
  const { totalCount } = await getJson<{ totalCount: number }>(service.url, '/feed?page=1&pageSize=1', session.token);
  console.log(`seeded ${ITEMS} feed entries in ${seedSeconds} s; the reader's feed holds ${totalCount}`);

  reader = await openMemberBrowser(service.url, client.url, READER);
  await reader.page.addInitScript(installProbe, CARD);
  await reader.page.goto(`${client.url}/app`);
  await reader.page.waitForFunction(() => 'armFeedProbe' in window, undefined, { timeout: WAIT_MS });
  await feedShown(reader.page);

  const inApp = spread(await timeInAppOpens(reader.page));
  const reload = spread(await timeReloads(reader.page));
  console.log(
    `feed open: router navigation to the first cards painted median/p95/max ` +
      `${ms(inApp.p50)}/${ms(inApp.p95)}/${ms(inApp.max)} ms over ${OPENS} (target < 200 ms)`,
  );
  console.log(
    `  reload from navigation start median/p95/max ${ms(reload.p50)}/${ms(reload.p95)}/${ms(reload.max)} ms ` +
      `(includes the app's start)`,
  );

  const scrollStart = Date.now();
  const drawn = await scrollToEnd(reader.page, totalCount);
  const scrollSeconds = ((Date.now() - scrollStart) / 1000).toFixed(1);
  const cdp = await reader.page.context().newCDPSession(reader.page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  const nodes = await reader.page.evaluate(() => document.getElementsByTagName('*').length);
  console.log(
    `  after scrolling through all ${drawn} items (${scrollSeconds} s): ${nodes} elements (target < 8 000), ` +
      `JS heap ${(heap.usedSize / 1048576).toFixed(1)} MiB used of ${(heap.totalSize / 1048576).toFixed(1)} MiB ` +
      `(target < 60 MB)`,
  );
} finally {
  await reader?.context.close().catch(() => undefined);
  client.server.close();
  await service.stop();
  await stopAll();
}
