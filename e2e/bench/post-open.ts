// Opening a long-read post with a busy comment thread in the web client, in Chromium against the
// local service: how soon the post and every comment are drawn, and how many elements that takes.
// The headline figure is an in-app open (the router's navigation, as when a member follows a post
// from the feed), timed from the navigation's start to the end of the first frame that has the
// title and the first comments (the thread follows a batch per frame; the frame with the last
// comment is timed too); the app is already running, so it is the page's own cost. A reload
// (from the document's navigation start, so including the app's start and sign-in restore) is
// printed beside it for scale.
// Run with Node 24 from e2e/ (port 5080 must come free; it is waited for, never taken away):
//   node bench/post-open.ts [comments]
// Figures, not pass/fail: the target is printed next to them.
import type { Page } from 'playwright-core';
import { signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { stopAll } from '../support/processes.ts';
import { serveClient } from '../support/static-server.ts';
import { ms, sleep, spread, startServiceWhenPortFree } from './bench-figures.ts';

const COMMENTS = Number(process.argv[2] ?? 500);
const OPENS = 20;
const SEED_CONCURRENCY = 8;
const WAIT_MS = 30_000;
const COMMUNITY = 'Analytical Engines';
const READER = 'grace@example.com';
// Members of the demo community who write the thread, in turn.
const AUTHORS = [
  'ada@example.com',
  'sam@example.com',
  'grace@example.com',
  'lin@example.com',
  'fatima@example.com',
  'jonas@example.com',
];

/** An article of the length and mix of a real long read: headings, lists, a quote, code, a table. */
function articleBody(): string {
  const paragraph = (i: number) =>
    `<p>Section ${i} walks through the <strong>store</strong> and the <em>mill</em>: numbers are held on ` +
    `columns of wheels, carried by <a href="https://example.com/notes/${i}">anticipating carriage</a>, and ` +
    `the operation cards choose what the mill does next, so a table of values is worked out without a ` +
    `single multiplication written by hand. <code>V${i} = V${i - 1} + Δ</code> is the whole trick.</p>`;
  const parts: string[] = ['<h2>Why differences</h2>', paragraph(1)];
  for (let i = 2; i <= 12; i++) {
    parts.push(i % 4 === 0 ? `<h3>Step ${i / 4}</h3>` : '', paragraph(i));
    if (i % 5 === 0)
      parts.push('<ul><li>No multiplication</li><li>No division</li><li>Only <s>luck</s> addition</li></ul>');
  }
  parts.push(
    '<blockquote><p>The engine weaves algebraic patterns just as the loom weaves flowers and leaves.</p></blockquote>',
    '<pre><code>for (let n = 0; n &lt; 8; n++) {\n  value += difference;\n  difference += second;\n}</code></pre>',
    '<table><tbody><tr><th>n</th><th>n²</th><th>Δ</th></tr>' +
      Array.from({ length: 8 }, (_, n) => `<tr><td>${n}</td><td>${n * n}</td><td>${2 * n + 1}</td></tr>`).join('') +
      '</tbody></table>',
    '<ol><li>Set the initial differences</li><li>Turn the crank</li><li>Read the table</li></ol>',
  );
  return parts.join('');
}

/** Writes the thread over the API, several requests at a time, authors taking turns. */
async function seedComments(serviceUrl: string, sessions: Session[], path: string): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < COMMENTS) {
      const i = next++;
      const words = 'the loom reads its cards and the mill turns every column of figures in order'.split(' ');
      const content = `comment ${i + 1}: ${words.slice(0, 4 + (i % words.length)).join(' ')}`;
      await sendJson(serviceUrl, 'POST', path, sessions[i % sessions.length]!.token, { content });
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
}

// Runs in the page before the client's own scripts. `window.postShown` settles at the end of the
// first frame that has the post's title and its first comment (the first render), `window.postDrawn`
// at the end of the first frame that also has the comment `marker` as the list's last row (the whole
// thread); their values are performance.now(), so on a fresh document they count from the
// navigation's start. `window.armPostProbe()` sets new ones up for the next open.
function installProbe(marker: string): void {
  type Probed = { postShown: Promise<number>; postDrawn: Promise<number>; armPostProbe: () => void };
  const probed = window as unknown as Probed;
  const titled = () => document.getElementById('post-title') !== null;
  const shown = () => titled() && document.querySelector('.comments .list > li') !== null;
  const drawn = () => {
    const last = document.querySelector('.comments .list > li:last-child');
    return titled() && (last?.textContent ?? '').includes(marker);
  };
  // Settles at the end of the first painted frame in which `ready` holds.
  const paintedWhen = (ready: () => boolean) =>
    new Promise<number>((resolve) => {
      const observer = new MutationObserver(() => {
        if (!ready()) return;
        observer.disconnect();
        // A task posted from the frame's animation callback runs once that frame is painted.
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now());
          channel.port2.postMessage(null);
        });
      });
      observer.observe(document, { childList: true, subtree: true, characterData: true });
    });
  probed.armPostProbe = () => {
    probed.postShown = paintedWhen(shown);
    probed.postDrawn = paintedWhen(drawn);
  };
  probed.armPostProbe();
}

/**
 * Moves the running client to `path` the way its own links do, through the router and without
 * reloading: the router follows history's popstate. Resolves with the start time.
 */
function routeTo(page: Page, path: string): Promise<number> {
  return page.evaluate((to) => {
    const start = performance.now();
    history.pushState({}, '', to);
    window.dispatchEvent(new PopStateEvent('popstate', { state: {} }));
    return start;
  }, path);
}

/** The times at which the post was first shown and its whole thread drawn. */
function waitDrawn(page: Page): Promise<{ shown: number; drawn: number }> {
  return page.evaluate((limit) => {
    const probed = window as unknown as { postShown: Promise<number>; postDrawn: Promise<number> };
    return Promise.race([
      Promise.all([probed.postShown, probed.postDrawn]).then(([shown, drawn]) => ({ shown, drawn })),
      new Promise<never>((_, reject) => setTimeout(() => reject(new Error('the post was never drawn')), limit)),
    ]);
  }, WAIT_MS);
}

interface Open {
  /** To the first render: the title and the first comments. */
  first: number;
  /** To the whole thread drawn. */
  total: number;
  /** Of it, the post's request, as the page's resource timing saw it. */
  request: number;
}

/** Opens the post from another page of the running app, OPENS times. */
async function timeInAppOpens(page: Page, postPath: string, awayPath: string, viewApi: string): Promise<Open[]> {
  const times: Open[] = [];
  for (let run = 0; run < OPENS; run++) {
    await routeTo(page, awayPath);
    await page.locator('#post-title').waitFor({ state: 'detached', timeout: WAIT_MS });
    // The other page's own requests finish first, so that only the post's work is timed.
    await sleep(300);
    await page.evaluate(() => (window as unknown as { armPostProbe: () => void }).armPostProbe());
    const start = await routeTo(page, postPath);
    const { shown, drawn } = await waitDrawn(page);
    const request = await page.evaluate((api) => {
      const entry = performance.getEntriesByType('resource').findLast((e) => e.name.endsWith(api));
      return entry ? entry.duration : Number.NaN;
    }, viewApi);
    times.push({ first: shown - start, total: drawn - start, request });
  }
  return times;
}

/** Reloads the post page OPENS times; each figure counts from the document's navigation start. */
async function timeReloads(page: Page): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < OPENS; run++) {
    await page.reload({ waitUntil: 'commit' });
    times.push((await waitDrawn(page)).drawn);
  }
  return times;
}

const client = await serveClient();
const service = await startServiceWhenPortFree(client.url);
let reader: MemberBrowser | undefined;
try {
  const sessions = await Promise.all(AUTHORS.map((email) => signInDemo(service.url, email)));
  const { communityId } = await findCommunity(service.url, sessions[0]!.token, COMMUNITY);
  const body = articleBody();
  const created = await sendJson<{ post: { id: string } }>(
    service.url,
    'POST',
    `/community/${communityId}/posts`,
    sessions[0]!.token,
    {
      title: 'How the Difference Engine tabulates polynomials',
      excerpt: 'Differences, carriage and the crank.',
      content: body,
      isFree: true,
      planIds: [],
      oneTimePurchasePrice: null,
      status: 1,
      scheduledPublishAt: null,
      sendEmailNotification: false,
    },
  );
  const postId = created.post.id;
  const postApi = `/community/${communityId}/posts/${postId}`;
  const seedStart = Date.now();
  await seedComments(service.url, sessions, `${postApi}/comments`);
  const seedSeconds = ((Date.now() - seedStart) / 1000).toFixed(1);
  const view = await fetch(`${service.url}/api${postApi}/view`, {
    headers: { Authorization: `Bearer ${sessions[0]!.token}` },
  }).then((r) => r.json() as Promise<{ post: { comments: { content: string }[] } }>);
  const shown = view.post.comments;
  if (shown.length !== COMMENTS) throw new Error(`the post answers with ${shown.length} comments, not ${COMMENTS}`);
  // The comment numbers are unique, so the number alone names the row ("comment 1:" is not in "comment 12:").
  const marker = shown.at(-1)!.content.split(' ').slice(0, 2).join(' ');
  console.log(`seeded ${COMMENTS} comments by ${AUTHORS.length} members in ${seedSeconds} s`);

  reader = await openMemberBrowser(service.url, client.url, READER);
  await reader.page.addInitScript(installProbe, marker);
  const postPath = `/app/community/${communityId}/post/${postId}`;
  const awayPath = `/app/community/${communityId}`;
  await reader.page.goto(client.url + awayPath);
  await reader.page.waitForFunction(() => 'armPostProbe' in window, undefined, { timeout: WAIT_MS });

  const inApp = await timeInAppOpens(reader.page, postPath, awayPath, `${postApi}/view`);
  const nodes = await reader.page.evaluate(() => document.getElementsByTagName('*').length);
  const reloads = await timeReloads(reader.page);

  const first = spread(inApp.map((o) => o.first));
  const open = spread(inApp.map((o) => o.total));
  const request = spread(inApp.map((o) => o.request));
  const reload = spread(reloads);
  console.log(
    `post open (${(body.length / 1000).toFixed(1)} kB body, ${COMMENTS} comments): router navigation to first render ` +
      `(title, body and first comments painted) median/p95/max ${ms(first.p50)}/${ms(first.p95)}/${ms(first.max)} ms ` +
      `over ${OPENS} (target < 150 ms)`,
  );
  console.log(`  to the whole thread drawn median/p95/max ${ms(open.p50)}/${ms(open.p95)}/${ms(open.max)} ms`);
  console.log(`  of it the post's request (service and transfer) median/p95 ${ms(request.p50)}/${ms(request.p95)} ms`);
  console.log(
    `  reload from navigation start median/p95/max ${ms(reload.p50)}/${ms(reload.p95)}/${ms(reload.max)} ms ` +
      `(includes the app's start); DOM elements after render ${nodes}`,
  );
} finally {
  await reader?.context.close().catch(() => undefined);
  client.server.close();
  await service.stop();
  await stopAll();
}
