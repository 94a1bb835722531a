import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, getJson, registerAccount, signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The hub's WebSocket goes straight to the address the client was built with.
const BUILT_SERVICE_PORT = 5080;
const BLOCKED_TEXT = 'You cannot send messages to this user.';

function railEntry(page: Page): Locator {
  return page.getByRole('navigation', { name: 'Communities' }).getByRole('button', { name: /Direct Messages/ });
}

async function openDirectMessages(page: Page): Promise<void> {
  await railEntry(page).click();
  // The rail widens over the sidebar while the pointer rests on it.
  await page.mouse.move(700, 400);
}

function conversationRow(page: Page, name: string): Locator {
  return page.getByRole('navigation', { name: 'Sidebar' }).getByRole('button', { name: new RegExp(name) });
}

function composer(page: Page, name: string): Locator {
  return page.getByRole('textbox', { name: `Message ${name}` });
}

function messageWith(page: Page, text: string): Locator {
  return page
    .getByRole('list', { name: 'Messages' })
    .getByRole('listitem')
    .filter({ has: page.locator('p.text', { hasText: text }) });
}

async function send(page: Page, name: string, text: string): Promise<void> {
  await composer(page, name).fill(text);
  await composer(page, name).press('Enter');
}

/** The text of the rail's direct-message badge, or null when it shows none. */
async function railBadge(page: Page): Promise<string | null> {
  const badge = railEntry(page).locator('.badge');
  if ((await badge.count()) === 0) return null;
  return ((await badge.textContent()) ?? '').replace('unread', '').trim();
}

async function waitForBadge(page: Page, expected: string | null): Promise<void> {
  const deadline = Date.now() + WAIT_MS;
  let seen: string | null = null;
  while (Date.now() < deadline) {
    seen = await railBadge(page);
    if (seen === expected) return;
    await page.waitForTimeout(100);
  }
  assert.equal(seen, expected, 'the rail badge of direct messages');
}

describe('direct messages between members', () => {
  let serviceUrl: string;
  let closeClient: () => void;
  let sam: MemberBrowser;
  let grace: MemberBrowser;
  let samSession: Session;
  let graceSession: Session;

  before(async () => {
    const client = await serveClient();
    closeClient = () => client.server.close();
    serviceUrl = (
      await startService({
        port: BUILT_SERVICE_PORT,
        args: ['--seed-demo', ...accountServiceArgs(client.url, [client.url])],
      })
    ).url;
    samSession = await signInDemo(serviceUrl, 'sam@example.com');
    graceSession = await signInDemo(serviceUrl, 'grace@example.com');
    sam = await openMemberBrowser(serviceUrl, client.url, 'sam@example.com');
    grace = await openMemberBrowser(serviceUrl, client.url, 'grace@example.com');
  });

  async function userIdOf(token: string): Promise<string> {
    return (await getJson<{ user: { id: string } }>(serviceUrl, '/user/profile', token)).user.id;
  }

  after(async () => {
    await sam?.context.close().catch(() => undefined);
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('a paid member starts a conversation through the picker and both write live', async () => {
    await openDirectMessages(sam.page);
    await sam.page.getByRole('button', { name: 'New message' }).click();
    const picker = sam.page.getByRole('dialog', { name: 'New Message' });
    await picker.getByRole('searchbox', { name: 'Search for a user' }).fill('Grace');
    await picker.getByRole('button', { name: 'Grace Hopper' }).click();
    await picker.waitFor({ state: 'detached' });
    await sam.page.getByRole('heading', { name: 'Grace Hopper' }).waitFor({ timeout: WAIT_MS });

    await send(sam.page, 'Grace Hopper', 'Are you running the harbour loop on Saturday?');
    await messageWith(sam.page, 'harbour loop on Saturday').waitFor({ timeout: WAIT_MS });

    // Grace is elsewhere: the conversation counts as unread on her rail.
    await waitForBadge(grace.page, '1');
    await openDirectMessages(grace.page);
    await conversationRow(grace.page, 'Sam Rivera').click();
    await messageWith(grace.page, 'harbour loop on Saturday').waitFor({ timeout: WAIT_MS });
    await waitForBadge(grace.page, null);

    await send(grace.page, 'Sam Rivera', 'Yes, 7 sharp at the lighthouse');
    await messageWith(sam.page, '7 sharp at the lighthouse').waitFor({ timeout: WAIT_MS });
    // Messages for the open conversation arrive once.
    assert.equal(await messageWith(sam.page, '7 sharp at the lighthouse').count(), 1);
  });

  it('passes the accessibility check with the conversation and the picker open', async () => {
    const page = sam.page;
    await page.getByRole('button', { name: 'New message' }).click();
    await page.getByRole('dialog', { name: 'New Message' }).getByRole('button', { name: 'Grace Hopper' }).waitFor();
    assert.deepEqual(await seriousViolations(page), []);
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: 'New Message' }).waitFor({ state: 'detached' });
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('a block stops messages both ways until it is lifted', async () => {
    await grace.page.getByRole('button', { name: 'Block', exact: true }).click();
    const confirm = grace.page.getByRole('alertdialog', { name: 'Block User' });
    await confirm.getByRole('button', { name: 'Block', exact: true }).click();
    await confirm.waitFor({ state: 'detached' });
    await grace.page.getByText(BLOCKED_TEXT).waitFor();
    assert.equal(await composer(grace.page, 'Sam Rivera').count(), 0);

    // The blocked side is told why its message did not go.
    await send(sam.page, 'Grace Hopper', 'Did you get my last message?');
    const refused = messageWith(sam.page, 'Did you get my last message?');
    await refused.getByText('Not sent').waitFor({ timeout: WAIT_MS });
    await refused.getByText(BLOCKED_TEXT).waitFor();
    await grace.page.waitForTimeout(500);
    assert.equal(await messageWith(grace.page, 'Did you get my last message?').count(), 0);

    const conversations = await fetch(`${serviceUrl}/api/dm/conversations`, {
      headers: { Authorization: `Bearer ${graceSession.token}` },
    }).then((r) => r.json() as Promise<{ conversations: { id: string; otherUser: { userId: string } }[] }>);
    const withSam = conversations.conversations.find((c) => c.otherUser.userId === samSession.user.id)!;
    for (const token of [samSession.token, graceSession.token]) {
      const answer = await fetch(`${serviceUrl}/api/dm/conversations/${withSam.id}/messages`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
        body: JSON.stringify({ content: 'through the back door' }),
      });
      assert.equal(answer.status, 403);
    }

    await grace.page.getByRole('button', { name: 'Unblock', exact: true }).click();
    await composer(grace.page, 'Sam Rivera').waitFor({ timeout: WAIT_MS });
    await send(grace.page, 'Sam Rivera', 'Sorry, wrong button');
    await messageWith(sam.page, 'Sorry, wrong button').waitFor({ timeout: WAIT_MS });
  });

  it('the rail badge counts unread conversations and shows 9+ from ten', async () => {
    await grace.page.getByRole('navigation', { name: 'Communities' }).getByRole('button').first().click();
    for (let i = 0; i < 10; i++) {
      const email = `dm-writer-${i}@example.com`;
      const writer = await registerAccount(serviceUrl, {
        email,
        password: 'writer-password-1',
        firstName: `Writer${i}`,
      });
      const writerId = await userIdOf(writer.token);
      // Grace may start conversations; the new accounts hold no paid role anywhere.
      const started = await sendJson<{ conversation: { id: string } }>(
        serviceUrl,
        'POST',
        '/dm/conversations',
        graceSession.token,
        { targetUserId: writerId },
      );
      await sendJson(serviceUrl, 'POST', `/dm/conversations/${started.conversation.id}/messages`, writer.token, {
        content: `Hello from writer ${i}`,
      });
      if (i === 0) await waitForBadge(grace.page, '1');
    }
    await waitForBadge(grace.page, '9+');
  });
});
