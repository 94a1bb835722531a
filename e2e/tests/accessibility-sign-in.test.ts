import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { BrowserContext, Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs } from '../support/accounts.ts';
import { openBrowser } from '../support/browser.ts';
import { contrastRatio, seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The desktop window's default and smallest sizes.
const DEFAULT_WINDOW = { width: 1280, height: 800 };
const SMALLEST_WINDOW = { width: 900, height: 600 };

async function open(page: Page, url: string, size = DEFAULT_WINDOW): Promise<void> {
  await page.setViewportSize(size);
  await page.goto(url);
  await page.locator('form').waitFor({ timeout: WAIT_MS });
}

async function box(page: Page, selector: string) {
  const found = await page.locator(selector).first().boundingBox();
  if (!found) throw new Error(`${selector} is not shown`);
  return found;
}

describe('the sign-in pages in the browser', () => {
  let clientUrl: string;
  let closeClient: () => void;
  let context: BrowserContext;
  let page: Page;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    const serviceUrl = (await startService({ args: accountServiceArgs(clientUrl, [clientUrl]) })).url;
    ({ context, page } = await openBrowser(serviceUrl));
  });

  after(async () => {
    await context?.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('registration fits the default window, and its submit button stays in view in the smallest one', async () => {
    await open(page, `${clientUrl}/register`);
    const card = await box(page, '.auth-card');
    assert.ok(card.y + card.height <= DEFAULT_WINDOW.height, `the card ends at ${card.y + card.height}`);

    await open(page, `${clientUrl}/register`, SMALLEST_WINDOW);
    const submit = await box(page, 'button[type="submit"]');
    assert.ok(submit.y + submit.height <= SMALLEST_WINDOW.height, `the button ends at ${submit.y + submit.height}`);
  });

  it('an error leaves the card where it was and is tied to the fields it is about', async () => {
    await open(page, `${clientUrl}/register`);
    const before = await box(page, '.auth-card');
    await page.getByRole('button', { name: 'Create Account' }).click();
    const error = page.getByRole('alert');
    await error.waitFor({ timeout: WAIT_MS });
    assert.equal((await box(page, '.auth-card')).y, before.y);
    const errorId = await error.getAttribute('id');
    const marked = page.locator('input[aria-invalid="true"]');
    assert.deepEqual(
      await marked.evaluateAll((fields) =>
        fields.map((f) => [f.getAttribute('name'), f.getAttribute('aria-describedby')]),
      ),
      ['email', 'firstName', 'lastName', 'password', 'confirmPassword'].map((name) => [name, errorId]),
    );
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('name')), 'email');
    assert.deepEqual(await seriousViolations(page), []);
  });

  for (const theme of ['dark', 'light'] as const) {
    it(`field edges, the error line and typed text read well in the ${theme} theme`, async () => {
      await page.goto(`${clientUrl}/login`);
      await page.evaluate((value) => localStorage.setItem('__cvh_cd_theme', value), theme);
      await open(page, `${clientUrl}/login`);
      await page.getByRole('button', { name: 'Log In' }).click();
      await page.getByRole('alert').waitFor({ timeout: WAIT_MS });
      const look = await page.evaluate(() => {
        const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
        return {
          theme: document.documentElement.dataset['theme'] ?? 'dark',
          card: style('.auth-card').backgroundColor,
          edge: style('input[name="email"]').borderTopColor,
          page: style('body').backgroundColor,
          typedWeight: style('input[name="email"]').fontWeight,
          labelWeight: style('label').fontWeight,
        };
      });
      assert.equal(look.theme, theme);
      // WCAG 1.4.11: the edge of a field tells it apart from the card and the page at 3:1.
      assert.ok(contrastRatio(look.edge, look.card) >= 3, `field edge ${look.edge} on card ${look.card}`);
      assert.ok(contrastRatio(look.edge, look.page) >= 3, `field edge ${look.edge} on page ${look.page}`);
      assert.equal(look.typedWeight, '400');
      assert.equal(look.labelWeight, '700');
      assert.deepEqual(await seriousViolations(page), []);
    });
  }

  it('card links look alike on every page and are clickable only on their words', async () => {
    const looks = new Set<string>();
    const sizes = new Set<string>();
    for (const path of ['/login', '/register', '/forgot-password', '/reset-password']) {
      await open(page, clientUrl + path);
      for (const link of await page.locator('.auth-card a').all()) {
        looks.add(await link.evaluate((a) => `${getComputedStyle(a).color} ${getComputedStyle(a).textDecorationLine}`));
      }
      for (const link of await page.locator('.auth-card form a, .auth-card .auth-links a').all()) {
        sizes.add(await link.evaluate((a) => getComputedStyle(a).fontSize));
      }
    }
    assert.equal(looks.size, 1, `links differ: ${[...looks].join(' | ')}`);
    assert.equal(sizes.size, 1, `link sizes differ: ${[...sizes].join(' | ')}`);

    await open(page, `${clientUrl}/login`);
    const forgot = await box(page, 'a[href="/forgot-password"]');
    const form = await box(page, 'form');
    assert.ok(forgot.width < form.width / 2, `the link is ${forgot.width} of ${form.width} pixels wide`);
  });
});
