import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, getJson, registerAccount, signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The hub's WebSocket goes straight to the address the client was built with.
const BUILT_SERVICE_PORT = 5080;
const COMMUNITY = 'Harbour Runners';

function bubbleWith(scope: Page | Locator, text: string): Locator {
  return scope.locator('article.row', { hasText: text });
}

async function openCommunity(page: Page, name: string): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Communities' })
    .getByRole('button', { name: new RegExp(name) })
    .click();
  // The rail widens over the sidebar while the pointer rests on it.
  await page.mouse.move(700, 400);
}

function supportEntry(page: Page): Locator {
  return page.getByRole('navigation', { name: 'Sidebar' }).getByRole('link', { name: /^Contact Creator/ });
}

interface InboxMessages {
  messages?: { content: string }[];
}

describe('the community support inbox', () => {
  let serviceUrl: string;
  let clientUrl: string;
  let closeClient: () => void;
  let sam: MemberBrowser;
  let grace: MemberBrowser;
  let samSession: Session;
  let communityId: string;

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
    samSession = await signInDemo(serviceUrl, 'sam@example.com');
    communityId = (await findCommunity(serviceUrl, samSession.token, COMMUNITY)).communityId;
    sam = await openMemberBrowser(serviceUrl, clientUrl, 'sam@example.com');
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
  });

  after(async () => {
    await sam?.context.close().catch(() => undefined);
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('a member writes, the administrator sees the count rise live and answers, the member is told', async () => {
    await grace.page.goto(`${clientUrl}/app/admin/inbox`);
    // The page's own heading, beside the administration header's title.
    const inboxHeading = grace.page.locator('#inbox-title');
    await inboxHeading.waitFor({ timeout: WAIT_MS });
    await grace.page.getByRole('list', { name: 'Conversations' }).waitFor({ timeout: WAIT_MS });
    const shownCount = inboxHeading.locator('.count');
    const countBefore =
      (await shownCount.count()) === 0 ? 0 : Number(/\d+/.exec((await shownCount.textContent()) ?? '')?.[0]);

    await openCommunity(sam.page, COMMUNITY);
    await supportEntry(sam.page).click();
    await sam.page.getByRole('heading', { name: 'Contact Creator', level: 1 }).waitFor({ timeout: WAIT_MS });
    const field = sam.page.getByRole('textbox', { name: 'Message to the admins' });
    await field.fill('My race number never arrived');
    await field.press('Enter');
    await bubbleWith(sam.page, 'race number never arrived').waitFor({ timeout: WAIT_MS });

    await inboxHeading.locator('.count', { hasText: String(countBefore + 1) }).waitFor({ timeout: WAIT_MS });
    const thread = grace.page.getByRole('list', { name: 'Conversations' }).getByRole('button', { name: /Sam Rivera/ });
    await thread.click();
    await bubbleWith(grace.page, 'race number never arrived').waitFor({ timeout: WAIT_MS });
    const reply = grace.page.getByRole('textbox', { name: 'Reply to Sam Rivera' });
    await reply.fill('A new one is on its way');
    await reply.press('Enter');

    // On the inbox page the answer arrives live.
    await bubbleWith(sam.page, 'A new one is on its way').waitFor({ timeout: WAIT_MS });

    // Elsewhere in the community, the entry gets its dot.
    await sam.page
      .getByRole('navigation', { name: 'Sidebar' })
      .getByRole('link', { name: 'Notification Settings' })
      .click();
    await reply.fill('It should be there by Friday');
    await reply.press('Enter');
    await supportEntry(sam.page).getByRole('img', { name: 'unread' }).waitFor({ timeout: WAIT_MS });
  });

  it('passes the accessibility check on both inbox pages and the broadcast form', async () => {
    assert.deepEqual(await seriousViolations(grace.page), []);
    await grace.page.getByRole('button', { name: 'Broadcast' }).click();
    await grace.page.getByRole('heading', { name: 'Broadcast Message' }).waitFor();
    assert.deepEqual(await seriousViolations(grace.page), []);
    await supportEntry(sam.page).click();
    await bubbleWith(sam.page, 'It should be there by Friday').waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(sam.page), []);
  });

  it('a broadcast to three members lands in each of their threads and nowhere else', async () => {
    const members: { name: string; token: string }[] = [];
    for (const name of ['Pia', 'Quinn', 'Rosa', 'Uma']) {
      const account = await registerAccount(serviceUrl, {
        email: `${name.toLowerCase()}@runners.example.com`,
        password: 'runner-password-1',
        firstName: name,
        lastName: 'Strider',
      });
      await sendJson(serviceUrl, 'POST', `/community/${communityId}/join`, account.token, {});
      members.push({ name: `${name} Strider`, token: account.token });
    }
    const [chosen, left] = [members.slice(0, 3), members[3]!];

    const form = grace.page.getByRole('region', { name: 'Broadcast Message' });
    await form.getByRole('radio', { name: 'Send to specific members' }).check();
    for (const member of chosen) {
      await form.getByRole('searchbox', { name: 'Search members to add' }).fill(member.name.split(' ')[0]!);
      await form.getByRole('button', { name: new RegExp(`^${member.name}`) }).click();
      await form.getByRole('list', { name: 'Chosen members' }).getByText(member.name).waitFor();
    }
    await form.getByRole('textbox', { name: 'Broadcast message' }).fill("Saturday start moves to 8 o'clock");
    await form.getByRole('button', { name: 'Send Broadcast' }).click();
    await form.getByText('Message sent to 3 member(s)').waitFor({ timeout: WAIT_MS });

    for (const member of chosen) {
      const answer = await getJson<InboxMessages>(
        serviceUrl,
        `/community/${communityId}/inbox/my-thread/messages`,
        member.token,
      );
      assert.deepEqual(
        answer.messages?.map((m) => m.content),
        ["Saturday start moves to 8 o'clock"],
        `${member.name}'s thread`,
      );
    }
    const untouched = await getJson<InboxMessages>(
      serviceUrl,
      `/community/${communityId}/inbox/my-thread/messages`,
      left.token,
    );
    assert.deepEqual(untouched.messages ?? [], [], `${left.name} was not chosen`);
    const samThread = await getJson<InboxMessages>(
      serviceUrl,
      `/community/${communityId}/inbox/my-thread/messages`,
      samSession.token,
    );
    assert.ok(!samThread.messages?.some((m) => m.content.includes('Saturday start')), 'Sam was not chosen');
  });

  it('a member who is not an administrator gets 403 from every administrator endpoint', async () => {
    const threads = await fetch(`${serviceUrl}/api/community/${communityId}/inbox`, {
      headers: { Authorization: `Bearer ${samSession.token}` },
    });
    assert.equal(threads.status, 403);
    const base = `/community/${communityId}/inbox`;
    const someThread = '00000000-0000-4000-8000-000000000001';
    const calls: [string, string, unknown?][] = [
      ['GET', base],
      ['GET', `${base}/unread-count`],
      ['POST', `${base}/broadcast`, { content: 'hi', sendToAll: true, memberIds: [] }],
      ['POST', `${base}/thread-for-member/${samSession.user.id}`, {}],
      ['GET', `${base}/${someThread}/messages`],
      ['POST', `${base}/${someThread}/messages`, { content: 'hi' }],
      ['PUT', `${base}/${someThread}/read`, {}],
      ['GET', `/community/${communityId}/members?page=1&pageSize=20`],
    ];
    for (const [method, path, body] of calls) {
      const answer = await fetch(`${serviceUrl}/api${path}`, {
        method,
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${samSession.token}` },
        ...(body === undefined ? {} : { body: JSON.stringify(body) }),
      });
      assert.equal(answer.status, 403, `${method} ${path}`);
    }
  });
});
