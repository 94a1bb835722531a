// Cleaning stored rich text in Chromium: `safeHtml` on a long post of about 100 kB, written the
// way the editor stores one (headings, paragraphs with marks and links, lists, task lists,
// quotes, code, tables, images and a video). Run with Node 24 from e2e/:
//   node bench/safe-html.ts [runs]
// Figures, not pass/fail: the target is printed next to them.
import { percentile } from '../../service/bench/bench-world.ts';
import { launchBrowser } from '../support/chat-harness.ts';
import { openRichTextPage } from '../support/rich-text-page.ts';

const RUNS = Number(process.argv[2] ?? 300);
const WARM_UP = 30;
const POST_BYTES = 100 * 1024;

const WORDS =
  'the engine weaves algebraic patterns just as the loom weaves flowers and leaves its cards ' +
  'carry the operations while the store keeps every number until the mill needs it again';

function sentence(seed: number, words: number): string {
  const all = WORDS.split(' ');
  return Array.from({ length: words }, (_, at) => all[(seed * 7 + at * 3) % all.length]).join(' ');
}

/** One section of a long post; `at` varies what it holds, as sections of a real post vary. */
function section(at: number): string {
  const paragraph = (seed: number) =>
    `<p>${sentence(seed, 18)} <strong>${sentence(seed + 1, 3)}</strong> ${sentence(seed + 2, 12)} ` +
    `<a href="https://example.com/notes/${seed}" rel="noopener noreferrer">${sentence(seed + 3, 2)}</a>, ` +
    `<em>${sentence(seed + 4, 4)}</em> and <span style="color: #3b82f6">${sentence(seed + 5, 3)}</span> ` +
    `${sentence(seed + 6, 20)}.</p>`;
  const parts = [
    `<h2 style="text-align: center">${sentence(at, 5)}</h2>`,
    paragraph(at),
    paragraph(at + 10),
    `<ul><li><p>${sentence(at, 8)}</p></li><li><p>${sentence(at + 1, 10)}</p><ul><li><p>${sentence(at + 2, 6)}</p></li></ul></li></ul>`,
    paragraph(at + 20),
  ];
  if (at % 2 === 0) {
    parts.push(
      `<img src="https://cdn.example.com/uploads/${at}.png" alt="${sentence(at, 3)}" class="img-align-${at % 4 === 0 ? 'left' : 'center'}" data-width="300" style="width: 300px">`,
    );
  }
  if (at % 3 === 0) parts.push(`<blockquote><p>${sentence(at + 3, 25)}</p></blockquote>`);
  if (at % 4 === 1)
    parts.push(`<pre><code>for (let i = 0; i &lt; ${at}; i++) {\n  mill.add(store[i]);\n}\n</code></pre>`);
  if (at % 5 === 2) {
    parts.push(
      '<ul data-type="taskList">' +
        `<li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p>${sentence(at, 6)}</p></div></li>` +
        `<li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>${sentence(at + 1, 6)}</p></div></li></ul>`,
    );
  }
  if (at % 6 === 3) {
    const row = (cell: string, seed: number) =>
      `<tr><${cell} colspan="1" rowspan="1"><p>${sentence(seed, 3)}</p></${cell}><${cell} colspan="1" rowspan="1"><p>${sentence(seed + 1, 5)}</p></${cell}></tr>`;
    parts.push(
      `<table style="min-width: 50px"><tbody>${row('th', at)}${row('td', at + 1)}${row('td', at + 2)}</tbody></table>`,
    );
  }
  if (at === 7) {
    parts.push(
      '<div data-youtube-video=""><iframe src="https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" width="640" height="360" allowfullscreen="true"></iframe></div>',
    );
  }
  return parts.join('');
}

function longPost(bytes: number): string {
  let post = '';
  for (let at = 0; Buffer.byteLength(post) < bytes; at++) post += section(at);
  return post;
}

const post = longPost(POST_BYTES);
const browser = await launchBrowser();
try {
  const { page } = await openRichTextPage(browser);
  const { times, nodes } = await page.evaluate(
    ({ html, runs, warmUp }) => {
      const { safeHtml } = (window as unknown as { richText: { safeHtml: (html: string) => DocumentFragment } })
        .richText;
      let nodes = 0;
      const times: number[] = [];
      for (let run = 0; run < warmUp + runs; run++) {
        const start = performance.now();
        const cleaned = safeHtml(html);
        const took = performance.now() - start;
        if (run >= warmUp) times.push(took);
        nodes = cleaned.querySelectorAll('*').length;
      }
      return { times, nodes };
    },
    { html: post, runs: RUNS, warmUp: WARM_UP },
  );
  const sorted = [...times].sort((a, b) => a - b);
  const ms = (value: number) => value.toFixed(2);
  console.log(
    `safeHtml on a ${(Buffer.byteLength(post) / 1024).toFixed(0)} kB post (${nodes} elements) in Chromium: ` +
      `median ${ms(percentile(sorted, 0.5))} ms, p95 ${ms(percentile(sorted, 0.95))} ms over ${RUNS} runs (target < 10 ms)`,
  );
} finally {
  await browser.close();
}
