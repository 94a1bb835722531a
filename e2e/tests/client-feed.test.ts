import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, getJson, signInDemo } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The client was built against this address.
const BUILT_SERVICE_PORT = 5080;
// Enough status posts from a neighbour that the reader's feed runs to three pages.
const EXTRA_STATUS_POSTS = 45;

interface FeedPage {
  totalCount: number;
  items: { type: number; blogPost?: { id: string; title: string }; statusPost?: { id: string; content: string } }[];
}

function cards(page: Page): Locator {
  return page.getByRole('list', { name: 'Feed' }).locator(':scope > li');
}

describe('the Discover feed', () => {
  let clientUrl: string;
  let serviceUrl: string;
  let closeClient: () => void;
  let grace: MemberBrowser;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    serviceUrl = (
      await startService({
        port: BUILT_SERVICE_PORT,
        args: ['--seed-demo', ...accountServiceArgs(clientUrl, [clientUrl])],
      })
    ).url;
    const ada = await signInDemo(serviceUrl, 'ada@example.com');
    for (let i = 1; i <= EXTRA_STATUS_POSTS; i++) {
      await sendJson(serviceUrl, 'POST', '/status-posts', ada.token, { content: `Bench note ${i} from the mill` });
    }
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
  });

  after(async () => {
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('shows posts and status posts of the member’s communities and loads page after page to the end', async () => {
    const page = grace.page;
    const token = (await signInDemo(serviceUrl, 'grace@example.com')).token;
    const { totalCount } = await getJson<FeedPage>(serviceUrl, '/feed?page=1&pageSize=20', token);
    assert.ok(totalCount > 40, `the feed holds ${totalCount} entries, enough for three pages`);

    await page.goto(`${clientUrl}/app`);
    await cards(page).nth(19).waitFor({ timeout: WAIT_MS });
    assert.equal(await page.locator('app-status-post-card').first().isVisible(), true);
    assert.deepEqual(await seriousViolations(page), []);

    for (let round = 0; round < 20 && (await cards(page).count()) < totalCount; round++) {
      await cards(page).last().scrollIntoViewIfNeeded();
      await page.mouse.wheel(0, 3000);
      await page.waitForTimeout(300);
    }
    assert.equal(await cards(page).count(), totalCount, 'every entry is drawn once');
    await page.waitForTimeout(500);
    assert.equal(await cards(page).count(), totalCount, 'nothing more is asked for after the last page');
    assert.ok((await page.locator('app-community-post-card').count()) >= 3, 'community posts are in the mix');
  });

  it('puts a new status post at the top and keeps it', async () => {
    const page = grace.page;
    await page.goto(`${clientUrl}/app`);
    await page.getByRole('button', { name: "What's on your mind?" }).click();
    const field = page.getByRole('textbox', { name: "What's on your mind?" });
    await field.fill('Tide tables checked, the harbour run is on for 6:30');
    assert.deepEqual(await seriousViolations(page), []);
    await page.getByRole('button', { name: 'Post', exact: true }).click();
    await cards(page)
      .first()
      .getByText('Tide tables checked, the harbour run is on for 6:30')
      .waitFor({ timeout: WAIT_MS });

    const token = (await signInDemo(serviceUrl, 'grace@example.com')).token;
    const feed = await getJson<FeedPage>(serviceUrl, '/feed?page=1&pageSize=1', token);
    assert.equal(feed.items[0]?.statusPost?.content, 'Tide tables checked, the harbour run is on for 6:30');
  });

  it('takes a comment and a reaction on a community post without leaving the feed', async () => {
    const page = grace.page;
    const ada = await signInDemo(serviceUrl, 'ada@example.com');
    const { communityId } = await findCommunity(serviceUrl, ada.token, 'Analytical Engines');
    await sendJson(serviceUrl, 'POST', `/community/${communityId}/posts`, ada.token, {
      title: 'Carriage, explained',
      content: '<p>How the anticipating carriage saves a turn of the crank.</p>',
      isFree: true,
      planIds: [],
      status: 1,
    });
    await page.goto(`${clientUrl}/app`);
    const card = page.locator('app-community-post-card').filter({ hasText: 'Carriage, explained' });
    await card.waitFor({ timeout: WAIT_MS });
    await card.getByRole('button', { name: 'Comment', exact: true }).click();
    const field = card.getByRole('textbox', { name: 'Write a comment' });
    await field.fill('Read it twice, the carriage part is the best');
    await field.press('Enter');
    await card.getByText('Read it twice, the carriage part is the best').waitFor({ timeout: WAIT_MS });
    assert.equal(await field.inputValue(), '');
    assert.deepEqual(await seriousViolations(page), []);

    const liked = page.waitForResponse((r) => r.url().endsWith('/like') && r.request().method() === 'POST');
    await card.getByRole('button', { name: 'More reactions' }).click();
    await card.getByRole('menuitemradio', { name: 'Love' }).click();
    assert.equal((await liked).status(), 200);
    assert.equal(page.url(), `${clientUrl}/app`, 'the member stays on the feed');
  });
});
