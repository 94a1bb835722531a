import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs } from '../support/accounts.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The client was built against this address.
const BUILT_SERVICE_PORT = 5080;
const HOME = '/app/community/analytical-engines';
const MONTHS = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];

async function openTab(page: Page, clientUrl: string, tab: string): Promise<void> {
  await page.goto(`${clientUrl}${HOME}?tab=${tab}`);
  await page.waitForURL(`${clientUrl}${HOME}`, { timeout: WAIT_MS });
}

describe('courses, events and media of a community', () => {
  let clientUrl: string;
  let closeClient: () => void;
  let grace: MemberBrowser;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    // Stored pictures and audio carry the service's own address, which the client trusts only on
    // the port it was built for.
    const serviceUrl = (
      await startService({
        port: BUILT_SERVICE_PORT,
        args: ['--seed-demo', ...accountServiceArgs(clientUrl, [clientUrl])],
      })
    ).url;
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
  });

  after(async () => {
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('a member works through a free course lesson by lesson and saves the certificate', async () => {
    const page = grace.page;
    await openTab(page, clientUrl, 'courses');
    await page.getByRole('link', { name: /How Computers Think/ }).click();
    await page.getByRole('heading', { name: 'How Computers Think', level: 1 }).waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);
    await page.getByRole('link', { name: /Start Course|Continue Course/ }).click();

    const next = page.locator('a.neighbour.next');
    for (let lesson = 0; lesson < 30; lesson++) {
      const complete = page.getByRole('button', { name: 'Mark as Complete' });
      await complete.waitFor({ timeout: WAIT_MS });
      if (lesson === 0) assert.deepEqual(await seriousViolations(page), []);
      await complete.click();
      await page.getByRole('button', { name: 'Completed', exact: true }).waitFor({ timeout: WAIT_MS });
      if ((await next.count()) === 0) break;
      await next.click();
    }
    await page.getByRole('dialog').getByText('Course Completed!').waitFor({ timeout: WAIT_MS });
    const download = page.waitForEvent('download', { timeout: WAIT_MS });
    await page.getByRole('button', { name: 'Download Certificate' }).click();
    const saved = await (await download).path();
    const pdf = (await readFile(saved)).toString('latin1');
    assert.ok(pdf.startsWith('%PDF-'), 'the certificate is a PDF');
    assert.match(pdf, /Grace Hopper/);
    assert.match(pdf, /How Computers Think/);
  });

  it('switches months quickly and ends on the month it was asked for', async () => {
    const page = grace.page;
    await openTab(page, clientUrl, 'events');
    await page.getByRole('button', { name: 'Month', exact: true }).click();
    const label = page.locator('app-events-month h2.label');
    await label.waitFor({ timeout: WAIT_MS });
    const next = page.getByRole('button', { name: 'Next month' });
    for (let i = 0; i < 4; i++) await next.click();
    const now = new Date();
    const target = new Date(now.getFullYear(), now.getMonth() + 4, 1);
    await page.waitForFunction(
      (wanted) => document.querySelector('app-events-month h2.label')?.textContent?.includes(wanted),
      `${MONTHS[target.getMonth()]} ${target.getFullYear()}`,
      { timeout: WAIT_MS },
    );
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('opens a folder, a photo in the viewer and plays a podcast episode', async () => {
    const page = grace.page;
    await openTab(page, clientUrl, 'files');
    await page.getByRole('button', { name: /Course Handouts/ }).click();
    await page.getByRole('heading', { name: 'Course Handouts', level: 1 }).waitFor({ timeout: WAIT_MS });
    await page
      .getByRole('button', { name: /^Download / })
      .first()
      .waitFor();

    await openTab(page, clientUrl, 'albums');
    await page.getByRole('button', { name: /Workshop Day/ }).click();
    await page.getByRole('heading', { name: 'Workshop Day', level: 1 }).waitFor({ timeout: WAIT_MS });
    await page
      .getByRole('button', { name: /^Open / })
      .first()
      .click();
    await page.getByRole('dialog').waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);
    await page.keyboard.press('Escape');

    await openTab(page, clientUrl, 'podcasts');
    await page.getByRole('button', { name: /Engine Room/ }).click();
    await page.locator('.episodes a, a.episode').first().click();
    await page.getByRole('button', { name: 'Play' }).click();
    await page.getByRole('button', { name: 'Pause' }).waitFor({ timeout: WAIT_MS });
    await page.waitForFunction(() => (document.querySelector('audio')?.currentTime ?? 0) > 0, undefined, {
      timeout: WAIT_MS,
    });
    assert.deepEqual(await seriousViolations(page), []);
  });
});
