// The browser side of the rich text tests: the client's own `safeHtml`, its case table and the
// `app-rich-text` component in a page of their own, driven through `window.richText`. The page
// defines `__fired` before this runs (see rich-text-page.ts).
import '@angular/compiler';
import { ComponentRef, createComponent, provideZonelessChangeDetection } from '@angular/core';
import { ɵresolveComponentResources as resolveComponentResources } from '@angular/core';
import { createApplication } from '@angular/platform-browser';
import { RichText } from '../../../client/foundation/rich-text/rich-text';
import { safeHtml } from '../../../client/foundation/rich-text/safe-html';
import { HOSTILE_CASES, STORED_POST } from '../../../client/foundation/rich-text/safe-html-cases';
// @ts-expect-error: bundled as text.
import richTextCss from '../../../client/foundation/rich-text/rich-text.css';

// The component names its styles by address; here they come with the bundle.
await resolveComponentResources(async () => richTextCss as string);
const app = await createApplication({ providers: [provideZonelessChangeDetection()] });
const out = document.getElementById('out')!;
const shown: ComponentRef<RichText>[] = [];

const firedIds = (window as unknown as { __firedIds: string[] }).__firedIds;
const fired = () => [...firedIds];
const forgetFired = () => firedIds.splice(0);
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
const nextFrames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

/**
 * Waits for what inserted nodes may still do on their own: images and frames finish (every
 * outside request fails at once here), then two frames and a little more for late events.
 */
async function settle(root: Element, budgetMs = 3_000): Promise<void> {
  const end = performance.now() + budgetMs;
  const pending = () => [...root.querySelectorAll('img')].some((image) => !image.complete);
  while (pending() && performance.now() < end) await new Promise((resolve) => setTimeout(resolve, 20));
  await nextFrames();
  await new Promise((resolve) => setTimeout(resolve, 250));
}

const harness = {
  /**
   * Cleans every case, then looks for anything that ran: after a task, and again once the
   * cleaned nodes are in the live document and have settled.
   */
  async runCases() {
    forgetFired();
    const cleaned = HOSTILE_CASES.map((c) => safeHtml(c.input));
    await nextTask();
    const firedAfterCleaning = fired();
    const boxes = cleaned.map((fragment) => {
      const box = document.createElement('section');
      box.append(fragment);
      out.append(box);
      return box;
    });
    await settle(out);
    const outputs = HOSTILE_CASES.map((c, at) => ({ name: c.name, expected: c.output, actual: boxes[at]!.innerHTML }));
    out.replaceChildren();
    return { outputs, firedAfterCleaning, firedAfterInserting: fired() };
  },

  /** Inserts an uncleaned payload, to show that the detector sees one. */
  async runUncleaned(html: string) {
    forgetFired();
    const box = document.createElement('section');
    box.innerHTML = html;
    out.append(box);
    await settle(out);
    out.replaceChildren();
    return fired();
  },

  /** Shows each fragment in an `app-rich-text` of its own, in place of what was shown; answers how many links they hold. */
  async show(fragments: string[]) {
    forgetFired();
    for (const ref of shown.splice(0)) ref.destroy();
    out.replaceChildren();
    for (const html of fragments) {
      const ref = createComponent(RichText, { environmentInjector: app.injector });
      ref.setInput('html', html);
      app.attachView(ref.hostView);
      out.append(ref.location.nativeElement);
      shown.push(ref);
    }
    app.tick();
    await settle(out);
    return out.querySelectorAll('a').length;
  },

  fired,
  settle: () => settle(out),
  hostileInputs: HOSTILE_CASES.map((c) => c.input),
  storedPost: STORED_POST,
  safeHtml,
};

(window as unknown as { richText: typeof harness }).richText = harness;
document.title = 'ready';
