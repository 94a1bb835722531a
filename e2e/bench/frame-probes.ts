// Timings taken inside the page. "Drawn" is the end of the first frame that has the row: a task
// posted from that frame's animation callback runs once the frame's style, layout and paint are
// done, so the figure includes the cost of drawing and not only of putting the row in the DOM.
import type { Page } from 'playwright-core';

/** What a scroll left behind: the time between frames, and the time spent inside each. */
export interface FrameTimes {
  intervals: number[];
  work: number[];
  totalMs: number;
}

interface Probed {
  openDrawn: Promise<number>;
  drawnAt: Record<string, number>;
}

/**
 * Arms the page for one open: the next click starts the clock (capture phase, before any handler
 * of the client), and the clock stops at the end of the frame that first has the row `rowId`.
 * The returned function waits for that reading.
 */
export async function armOpen(page: Page, rowId: string, timeoutMs: number): Promise<() => Promise<number>> {
  await page.evaluate((id) => {
    let clickedAt: number | null = null;
    const onClick = () => (clickedAt ??= performance.now());
    document.addEventListener('click', onClick, true);
    (window as unknown as Probed).openDrawn = new Promise<number>((resolve) => {
      const observer = new MutationObserver(() => {
        if (clickedAt === null || !document.getElementById(id)) return;
        observer.disconnect();
        document.removeEventListener('click', onClick, true);
        const from = clickedAt;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - from);
          channel.port2.postMessage(null);
        });
      });
      observer.observe(document.body, { childList: true, subtree: true });
    });
  }, rowId);
  return () =>
    page.evaluate(
      (limit) =>
        Promise.race([
          (window as unknown as Probed).openDrawn,
          new Promise<number>((_, reject) => setTimeout(() => reject(new Error('the row was never drawn')), limit)),
        ]),
      timeoutMs,
    );
}

/**
 * Scrolls `pane` up by `stepPx` every frame, older pages loading as the client sees fit, until
 * the row `rowId` shows at the pane's top edge. Each frame's interval is taken from the
 * animation callbacks' timestamps; its work from the scroll step to the end of its drawing.
 */
export function scrollUpTo(
  page: Page,
  pane: string,
  rowId: string,
  stepPx: number,
  timeoutMs: number,
): Promise<FrameTimes> {
  return page.evaluate(
    ([selector, id, step, limit]) =>
      new Promise<FrameTimes>((resolve, reject) => {
        const element = document.querySelector(selector)!;
        const intervals: number[] = [];
        const work: number[] = [];
        const start = performance.now();
        let last: number | null = null;
        const frame = (now: number) => {
          if (last !== null) intervals.push(now - last);
          last = now;
          const target = document.getElementById(id);
          if (target && target.getBoundingClientRect().bottom > element.getBoundingClientRect().top) {
            resolve({ intervals, work, totalMs: performance.now() - start });
            return;
          }
          if (now - start > limit) {
            reject(new Error(`row ${id} not reached in ${limit} ms (${intervals.length} frames)`));
            return;
          }
          const began = performance.now();
          element.scrollTop -= step;
          const channel = new MessageChannel();
          channel.port1.onmessage = () => work.push(performance.now() - began);
          channel.port2.postMessage(null);
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
    [pane, rowId, stepPx, timeoutMs] as const,
  );
}

/**
 * Watches the page for message rows whose text matches `pattern` (one capture group, the key)
 * and notes, per key, the wall-clock time (timeOrigin + now, comparable across pages on this
 * machine) at the end of the frame that first drew the row.
 */
export async function watchDrawn(
  page: Page,
  pattern: RegExp,
): Promise<{ waitFor(key: string, timeoutMs: number): Promise<void>; all(): Promise<Record<string, number>> }> {
  await page.evaluate((source) => {
    const match = new RegExp(source);
    const drawnAt: Record<string, number> = {};
    (window as unknown as Probed).drawnAt = drawnAt;
    const seen = (row: Element) => {
      const key = match.exec(row.querySelector('p.text')?.textContent?.trim() ?? '')?.[1];
      if (key === undefined || key in drawnAt) return;
      drawnAt[key] = 0;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => (drawnAt[key] = performance.timeOrigin + performance.now());
        channel.port2.postMessage(null);
      });
    };
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (!(node instanceof Element)) continue;
          if (node.id.startsWith('message-')) seen(node);
          node.querySelectorAll('[id^="message-"]').forEach(seen);
        }
      }
    }).observe(document.body, { childList: true, subtree: true });
  }, pattern.source);
  return {
    waitFor: async (key, timeoutMs) => {
      await page.waitForFunction((k) => ((window as unknown as Probed).drawnAt[k] ?? 0) > 0, key, {
        timeout: timeoutMs,
        polling: 20,
      });
    },
    all: () => page.evaluate(() => (window as unknown as Probed).drawnAt),
  };
}
