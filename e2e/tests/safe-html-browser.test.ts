import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { seriousViolations } from '../support/accessibility.ts';
import { launchBrowser } from '../support/chat-harness.ts';
import { HARNESS_ORIGIN, openRichTextPage } from '../support/rich-text-page.ts';

interface CaseRun {
  outputs: { name: string; expected: string; actual: string }[];
  firedAfterCleaning: string[];
  firedAfterInserting: string[];
}

/** Runs a harness operation in the page (see support/rich-text-harness/harness-entry.ts). */
function harness<T>(page: Page, operation: string, ...args: unknown[]): Promise<T> {
  return page.evaluate(
    ([name, values]) =>
      (window as unknown as Record<string, Record<string, (...a: unknown[]) => unknown>>)['richText']![name]!(
        ...values,
      ),
    [operation, args] as const,
  ) as Promise<T>;
}

function harnessValue<T>(page: Page, name: string): Promise<T> {
  return page.evaluate(
    (key) => (window as unknown as Record<string, Record<string, unknown>>)['richText']![key],
    name,
  ) as Promise<T>;
}

describe('stored rich text in Chromium', () => {
  let browser: Browser;
  let context: BrowserContext;
  let page: Page;

  before(async () => {
    browser = await launchBrowser();
    ({ context, page } = await openRichTextPage(browser));
  });

  after(async () => {
    await context?.close();
    await browser?.close();
  });

  it('notices a payload that was not cleaned, so that silence below means something', async () => {
    const fired = await harness<string[]>(page, 'runUncleaned', `<img src="x" onerror="__fired('uncleaned')">`);
    assert.deepEqual(fired, ['uncleaned']);
  });

  it('cleans every fragment of the unit tests to the same markup, and nothing in them runs', async () => {
    const run = await harness<CaseRun>(page, 'runCases');
    assert.ok(run.outputs.length > 0);
    const differing = run.outputs.filter((output) => output.actual !== output.expected);
    assert.deepEqual(differing, [], 'Chromium cleans these differently from the unit tests');
    assert.deepEqual(run.firedAfterCleaning, [], 'ran while being cleaned');
    assert.deepEqual(run.firedAfterInserting, [], 'ran once in the document');
  });

  it('opens web links in a new tab by mouse and keyboard, and nothing else, without leaving the page', async () => {
    const hostile = await harnessValue<string[]>(page, 'hostileInputs');
    const stored = await harnessValue<string>(page, 'storedPost');
    await harness(page, 'show', [stored, ...hostile.filter((input) => /<a\b/i.test(input))]);
    const links = page.locator('#out a');
    const hrefs = await links.evaluateAll((anchors) => anchors.map((anchor) => anchor.getAttribute('href')));
    const web = hrefs.filter((href): href is string => href !== null && /^https?:/.test(href));
    assert.ok(web.length > 0 && hrefs.some((href) => href?.startsWith('mailto:')) && hrefs.includes(null));

    for (let at = 0; at < hrefs.length; at++) await links.nth(at).click();
    for (let at = 0; at < hrefs.length; at++) {
      if (hrefs[at] === null) continue;
      await links.nth(at).focus();
      await page.keyboard.press('Enter');
    }
    await links.nth(hrefs.indexOf(web[0]!)).click({ button: 'middle' });
    await harness(page, 'settle');

    const opened = await page.evaluate(() => (window as unknown as { __opened: unknown[] }).__opened);
    const expected = [...web, ...web, web[0]].map((href) => [href, '_blank', 'noopener']);
    assert.deepEqual(opened, expected);
    assert.equal(page.url(), `${HARNESS_ORIGIN}/`);
    assert.equal(page.context().pages().length, 1);
    assert.deepEqual(await harness(page, 'fired'), []);
  });

  it('lays out what the editor stores by the display rules and passes the accessibility check', async () => {
    await harness(page, 'show', [await harnessValue<string>(page, 'storedPost')]);
    const rules: [string, string, string][] = [
      ['ul', 'list-style-type', 'disc'],
      ['ul ul', 'list-style-type', 'circle'],
      ['ol', 'list-style-type', 'decimal'],
      ['ol ol', 'list-style-type', 'lower-alpha'],
      ['a', 'text-decoration-line', 'underline'],
      ['img', 'border-radius', '8px'],
      ['img.img-align-left', 'float', 'left'],
      ['img.img-align-left', 'margin-right', '16px'],
      ['blockquote', 'border-left-style', 'solid'],
      ['iframe', 'max-width', '100%'],
    ];
    const seen = await page.evaluate(
      (list) =>
        list.map(([selector, property]) =>
          getComputedStyle(document.querySelector(`#out ${selector}`)!).getPropertyValue(property),
        ),
      rules,
    );
    assert.deepEqual(
      seen,
      rules.map(([, , value]) => value),
    );
    const ends = await page.evaluate(() => {
      const container = document.querySelector('#out .rich-text-content')!;
      const probe = document.createElement('span');
      probe.style.color = 'var(--link-blue)';
      document.body.append(probe);
      const linkBlue = getComputedStyle(probe).color;
      probe.remove();
      return {
        cleared: getComputedStyle(container, '::after').clear,
        linkColour: getComputedStyle(container.querySelector('a')!).color === linkBlue,
        widest: Math.max(...[...container.querySelectorAll('img, iframe')].map((e) => e.getBoundingClientRect().right)),
        edge: container.getBoundingClientRect().right,
      };
    });
    assert.equal(ends.cleared, 'both');
    assert.ok(ends.linkColour, 'links take the theme link colour');
    assert.ok(ends.widest <= ends.edge + 0.5, 'images and videos stay inside the container');
    assert.deepEqual(await seriousViolations(page), []);
  });
});
