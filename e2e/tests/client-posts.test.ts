import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The client was built against this address.
const BUILT_SERVICE_PORT = 5080;
const COMMUNITY = 'Analytical Engines';
const PAID_PLAN = 'demo-plan-supporter';

// Every way stored markup could run script; each one that fires calls the detector.
const HOSTILE_BODY = [
  '<p>Before the trap</p>',
  '<img src="x" onerror="window.__fired(\'img onerror\')">',
  '<script>window.__fired("script")</script>',
  '<a href="javascript:window.__fired(\'link\')">Click me</a>',
  '<a href="jav&#x09;ascript:window.__fired(\'entity link\')">Or me</a>',
  '<svg><script>window.__fired("svg script")</script></svg>',
  // Each trap closes what it opens, so the text after it can show that nothing else was lost.
  '<math><mtext><table><mglyph><style><img src=x onerror="window.__fired(\'mxss\')"></style></mglyph></table></mtext></math>',
  '<noscript><p title="</noscript><img src=x onerror=window.__fired(\'noscript\')>"></p></noscript>',
  '<iframe src="javascript:window.__fired(\'frame\')"></iframe>',
  '<div style="position:fixed;inset:0;background:red">overlay</div>',
  '<p>After the trap</p>',
].join('');

interface StoredPost {
  post: { id: string };
}

describe('posts, comments, reactions and reports', () => {
  let serviceUrl: string;
  let clientUrl: string;
  let closeClient: () => void;
  let grace: MemberBrowser;
  let ada: Session;
  let communityId: string;
  let freePost: string;
  let lockedPost: string;

  async function createPost(title: string, content: string, isFree: boolean): Promise<string> {
    const answer = await sendJson<StoredPost>(serviceUrl, 'POST', `/community/${communityId}/posts`, ada.token, {
      title,
      excerpt: '',
      content,
      isFree,
      planIds: isFree ? [] : [PAID_PLAN],
      oneTimePurchasePrice: null,
      status: 1,
      scheduledPublishAt: null,
      sendEmailNotification: false,
    });
    return answer.post.id;
  }

  async function openPost(page: Page, postId: string): Promise<void> {
    await page.goto(`${clientUrl}/app/community/${communityId}/post/${postId}`);
  }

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
    ada = await signInDemo(serviceUrl, 'ada@example.com');
    communityId = (await findCommunity(serviceUrl, ada.token, COMMUNITY)).communityId;
    freePost = await createPost(
      'Notes on the Difference Engine',
      '<h2>Why differences</h2><p>Tables of <strong>polynomials</strong> need only addition.</p><ul><li>No multiplication</li><li>No division</li></ul>',
      true,
    );
    lockedPost = await createPost('Supporters: the full Bernoulli program', '<p>Step by step.</p>', false);
    // Grace belongs to the community without its paid plan.
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
  });

  after(async () => {
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('a member reads a post, comments, reacts and reports it', async () => {
    const page = grace.page;
    await openPost(page, freePost);
    await page.getByRole('heading', { name: 'Notes on the Difference Engine' }).waitFor({ timeout: WAIT_MS });
    await page.locator('.rich-text-content').getByRole('heading', { name: 'Why differences' }).waitFor();

    const field = page.getByRole('textbox', { name: 'Write a comment' });
    await field.fill('Addition all the way down!');
    await page.getByRole('button', { name: 'Post Comment' }).click();
    await page.getByRole('heading', { name: 'Comments (1)' }).waitFor({ timeout: WAIT_MS });
    await page.locator('.comments').getByText('Addition all the way down!').waitFor();
    assert.equal(await field.inputValue(), '');

    await page.getByRole('button', { name: 'More reactions' }).click();
    const liked = page.waitForResponse((r) => r.url().endsWith(`/posts/${freePost}/like`));
    await page.getByRole('menuitemradio', { name: 'Love' }).click();
    assert.equal((await liked).status(), 200);
    const graceToken = (await signInDemo(serviceUrl, 'grace@example.com')).token;
    const view = await fetch(`${serviceUrl}/api/community/${communityId}/posts/${freePost}/view`, {
      headers: { Authorization: `Bearer ${graceToken}` },
    }).then(
      (r) => r.json() as Promise<{ post: { myReaction?: string; reactions: { emoji: string; count: number }[] } }>,
    );
    assert.equal(view.post.myReaction, 'Heart');
    assert.deepEqual(view.post.reactions, [{ emoji: 'Heart', count: 1 }]);

    await page.getByRole('button', { name: 'Report post' }).click();
    const dialog = page.getByRole('dialog', { name: 'Report Post' });
    const submit = dialog.getByRole('button', { name: 'Submit Report' });
    assert.equal(await submit.isDisabled(), true, 'no reason chosen yet');
    await dialog.getByRole('radio', { name: 'Spam or misleading' }).check();
    const sent = page.waitForResponse((r) => r.url().endsWith('/api/reports') && r.request().method() === 'POST');
    await submit.click();
    assert.equal((await sent).status(), 200);
    await dialog.waitFor({ state: 'detached' });
  });

  it('passes the accessibility check on the post page', async () => {
    assert.deepEqual(await seriousViolations(grace.page), []);
  });

  it('a status post takes comments from another member and passes the accessibility check', async () => {
    const created = await sendJson<{ data: { id: string } }>(serviceUrl, 'POST', '/status-posts', ada.token, {
      content: 'Printed the first table today.\nNo errors in column three!',
    });
    const page = grace.page;
    await page.goto(`${clientUrl}/app/status/${created.data.id}`);
    await page.getByText('No errors in column three!').waitFor({ timeout: WAIT_MS });
    const field = page.getByRole('textbox', { name: 'Write a comment' });
    await field.fill('Congratulations!');
    await field.press('Enter');
    await page.getByText(/^1 Comment$/).waitFor({ timeout: WAIT_MS });
    await page.getByRole('region', { name: 'Comments' }).getByText('Congratulations!').waitFor();
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('a locked post shows the lock to a member without the plan, and the service refuses it', async () => {
    await openPost(grace.page, lockedPost);
    await grace.page.getByText('This post requires a paid subscription to access').waitFor({ timeout: WAIT_MS });
    const token = (await signInDemo(serviceUrl, 'grace@example.com')).token;
    const answer = await fetch(`${serviceUrl}/api/community/${communityId}/posts/${lockedPost}/view`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    assert.equal(answer.status, 403);
    // Sam holds the plan.
    const sam = await signInDemo(serviceUrl, 'sam@example.com');
    const allowed = await fetch(`${serviceUrl}/api/community/${communityId}/posts/${lockedPost}/view`, {
      headers: { Authorization: `Bearer ${sam.token}` },
    });
    assert.equal(allowed.status, 200);
  });

  it("the author's edit shows to the other member after a reload", async () => {
    await sendJson(serviceUrl, 'PUT', `/community/${communityId}/posts/${freePost}`, ada.token, {
      title: 'Notes on the Difference Engine, revised',
      excerpt: '',
      content: '<p>Now with the <em>method of differences</em> explained.</p>',
      isFree: true,
      planIds: [],
      oneTimePurchasePrice: null,
      status: 1,
      scheduledPublishAt: null,
      sendEmailNotification: false,
    });
    await openPost(grace.page, freePost);
    await grace.page
      .getByRole('heading', { name: 'Notes on the Difference Engine, revised' })
      .waitFor({ timeout: WAIT_MS });
    await grace.page.locator('.rich-text-content em', { hasText: 'method of differences' }).waitFor();
  });

  it('a post holding hostile markup shows its text and runs nothing', async () => {
    const hostile = await createPost('A trap', HOSTILE_BODY, true);
    const page = grace.page;
    await page.addInitScript(() => {
      const fired: string[] = [];
      (window as unknown as { __fired: (what: string) => void }).__fired = (what) => fired.push(what);
      (window as unknown as { __firedList: string[] }).__firedList = fired;
    });
    const dialogs: string[] = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    });
    await openPost(page, hostile);
    const body = page.locator('.rich-text-content');
    await body.getByText('After the trap').waitFor({ timeout: WAIT_MS });
    for (const name of ['Click me', 'Or me']) {
      const link = body.getByText(name);
      if ((await link.count()) > 0) await link.click();
    }
    await page.waitForTimeout(500);
    assert.deepEqual(await page.evaluate(() => (window as unknown as { __firedList: string[] }).__firedList), []);
    assert.deepEqual(dialogs, []);
    assert.equal(await body.locator('script, iframe, svg, math, [onerror]').count(), 0);
    const overlay = await body.getByText('overlay').evaluate((node) => getComputedStyle(node).position);
    assert.notEqual(overlay, 'fixed');
  });
});
