import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { DEMO_PASSWORD, accountServiceArgs, getJson, registerAccount, signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The hub's WebSocket goes straight to the address the client was built with.
const BUILT_SERVICE_PORT = 5080;

async function status(serviceUrl: string, path: string, init: RequestInit = {}): Promise<number> {
  return (await fetch(`${serviceUrl}/api${path}`, init)).status;
}

async function login(serviceUrl: string, email: string, password: string): Promise<number> {
  return status(serviceUrl, '/auth/login', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password }),
  });
}

async function openSettings(page: Page, clientUrl: string, tab: string): Promise<void> {
  await page.goto(`${clientUrl}/app/profile`);
  await page.getByRole('tab', { name: tab }).click();
}

/** Whether the hub told this browser its session ended, as a close message without reconnect. */
function sessionEndedOnHub(member: MemberBrowser): boolean {
  return member.hubFrames.some((frame) => frame.includes('"type":7') && frame.includes('Session ended'));
}

async function waitUntil(check: () => boolean | Promise<boolean>, what: string): Promise<void> {
  const deadline = Date.now() + WAIT_MS;
  while (Date.now() < deadline) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`timed out waiting until ${what}`);
}

describe('profile settings and public profiles', () => {
  let serviceUrl: string;
  let clientUrl: string;
  let closeClient: () => void;
  const browsers: MemberBrowser[] = [];

  async function browserFor(email: string): Promise<MemberBrowser> {
    const member = await openMemberBrowser(serviceUrl, clientUrl, email);
    browsers.push(member);
    return member;
  }

  async function freshAccount(email: string): Promise<Session & { userId: string }> {
    const made = await registerAccount(serviceUrl, { email, password: DEMO_PASSWORD, firstName: 'Fresh' });
    const profile = await getJson<{ user: { id: string; email: string } }>(serviceUrl, '/user/profile', made.token);
    return { ...made, user: profile.user, userId: profile.user.id };
  }

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    serviceUrl = (
      await startService({
        port: BUILT_SERVICE_PORT,
        args: ['--seed-demo', ...accountServiceArgs(client.url, [client.url])],
      })
    ).url;
  });

  after(async () => {
    for (const member of browsers) await member.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('keeps an edited bio and a cleared web site after a reload, and passes the accessibility check', async () => {
    const ada = await browserFor('ada@example.com');
    const page = ada.page;
    await page.goto(`${clientUrl}/app/profile`);
    const bio = page.getByRole('textbox', { name: 'Bio' });
    const website = page.getByRole('textbox', { name: 'Website' });
    await website.waitFor({ timeout: WAIT_MS });
    assert.equal(await website.inputValue(), 'https://ada.example.com');
    assert.deepEqual(await seriousViolations(page), []);

    await bio.fill('Notes on the Analytical Engine, and on poetical science.');
    await website.fill('');
    await page.getByRole('button', { name: 'Save Changes' }).click();
    await page.getByText('Profile updated successfully!').waitFor({ timeout: WAIT_MS });

    await page.reload();
    await page.getByRole('textbox', { name: 'Bio' }).waitFor({ timeout: WAIT_MS });
    assert.equal(
      await page.getByRole('textbox', { name: 'Bio' }).inputValue(),
      'Notes on the Analytical Engine, and on poetical science.',
    );
    assert.equal(await page.getByRole('textbox', { name: 'Website' }).inputValue(), '');
    // Fields the form did not touch stayed as they were.
    assert.equal(await page.getByRole('textbox', { name: 'Location' }).inputValue(), 'London, UK');

    for (const tab of ['Sessions', 'Security', 'Blocked']) {
      await page.getByRole('tab', { name: tab }).click();
      await page.getByRole('tabpanel', { name: tab }).waitFor();
      assert.deepEqual(await seriousViolations(page), [], `the ${tab} tab`);
    }

    // One's own public profile shows the bio and offers its editors in place.
    await page.goto(`${clientUrl}/u/ada`);
    await page
      .getByText('Notes on the Analytical Engine, and on poetical science.')
      .first()
      .waitFor({ timeout: WAIT_MS });
    await page.getByRole('button', { name: 'Change color' }).click();
    await page.getByRole('button', { name: 'Edit bio' }).click();
    await page.getByRole('button', { name: 'Edit details' }).click();
    await page.getByRole('textbox', { name: 'Location' }).waitFor();
    assert.deepEqual(await seriousViolations(page), [], 'the own profile with its editors open');
  });

  it('signs out another device: its next request gets 401 and its hub connection closes', async () => {
    const email = 'devices@example.com';
    const account = await freshAccount(email);
    // The registration's own session is not one of the two browsers.
    await status(serviceUrl, '/auth/logout', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ refreshToken: account.refreshToken }),
    });
    const here = await browserFor(email);
    const there = await browserFor(email);
    const thereToken = await there.page.evaluate(() => localStorage.getItem('auth_token'));
    assert.equal(
      await status(serviceUrl, '/user/profile', { headers: { Authorization: `Bearer ${thereToken}` } }),
      200,
    );

    await openSettings(here.page, clientUrl, 'Sessions');
    const sessions = here.page.getByRole('list', { name: 'Sessions' }).getByRole('listitem');
    await waitUntil(async () => (await sessions.count()) === 2, 'both devices are listed');
    const other = sessions.filter({ hasNot: here.page.getByText('This device') });
    await other.getByRole('button', { name: /^Sign out/ }).click();
    await waitUntil(async () => (await sessions.count()) === 1, 'the other device left the list');

    await waitUntil(() => sessionEndedOnHub(there), 'the hub closed the signed-out device');
    assert.equal(sessionEndedOnHub(here), false, 'this device stays connected');
    assert.equal(
      await status(serviceUrl, '/user/profile', { headers: { Authorization: `Bearer ${thereToken}` } }),
      401,
    );
  });

  it('changes the password: the new one signs in and the old one no longer does', async () => {
    const email = 'password@example.com';
    await freshAccount(email);
    const member = await browserFor(email);
    await openSettings(member.page, clientUrl, 'Security');
    const panel = member.page.getByRole('tabpanel', { name: 'Security' });
    await panel.getByLabel('Current Password').fill(DEMO_PASSWORD);
    await panel.getByLabel('New Password', { exact: true }).fill('short12');
    await panel.getByLabel('Confirm New Password').fill('short12');
    await panel.getByRole('button', { name: 'Change Password' }).click();
    await panel.getByText('New password must be at least 8 characters.').waitFor();

    await panel.getByLabel('New Password', { exact: true }).fill('a longer passphrase');
    await panel.getByLabel('Confirm New Password').fill('a longer passphrase');
    await panel.getByRole('button', { name: 'Change Password' }).click();
    await panel.getByText('Password changed successfully!').waitFor({ timeout: WAIT_MS });
    assert.equal(await login(serviceUrl, email, 'a longer passphrase'), 200);
    assert.equal(await login(serviceUrl, email, DEMO_PASSWORD), 401);
  });

  it('follows, unfollows, blocks and unblocks another member from their public profile', async () => {
    const grace = await signInDemo(serviceUrl, 'grace@example.com');
    const samSession = await signInDemo(serviceUrl, 'sam@example.com');
    const sam = await browserFor('sam@example.com');
    const page = sam.page;
    await page.goto(`${clientUrl}/u/grace`);
    await page.getByRole('heading', { name: 'Grace Hopper', level: 1 }).waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);
    // Outside the desktop host the bridge opens outside addresses in a new tab; the client stays.
    const header = page.getByRole('region', { name: 'Profile header' });
    await page
      .context()
      .route('https://www.harbour-runners.example.org/**', (route) =>
        route.fulfill({ contentType: 'text/plain', body: 'Harbour Runners' }),
      );
    const opened = page.context().waitForEvent('page');
    await header.getByRole('link', { name: /harbour-runners\.example\.org/ }).click();
    const tab = await opened;
    await waitUntil(() => tab.url() !== 'about:blank', 'the new tab has its address');
    assert.equal(tab.url(), 'https://www.harbour-runners.example.org/');
    assert.equal(new URL(page.url()).pathname, '/u/grace');
    await tab.close();

    const followers = () => page.locator('.counts span').first().textContent();
    const before = Number.parseInt((await followers()) ?? '', 10);
    await page.getByRole('button', { name: 'Follow', exact: true }).click();
    await page.getByRole('button', { name: 'Following' }).waitFor();
    assert.equal(Number.parseInt((await followers()) ?? '', 10), before + 1);
    const seen = () =>
      getJson<{ profile: { isFollowing: boolean } }>(serviceUrl, `/public/profiles/grace`, samSession.token);
    await waitUntil(async () => (await seen()).profile.isFollowing, 'the follow is stored');
    await page.getByRole('button', { name: 'Following' }).click();
    await page.getByRole('button', { name: 'Follow', exact: true }).waitFor();
    await waitUntil(async () => !(await seen()).profile.isFollowing, 'the follow is gone');

    // Grace writes to Sam until Sam blocks her.
    const conversation = await sendJson<{ conversation: { id: string } }>(
      serviceUrl,
      'POST',
      '/dm/conversations',
      grace.token,
      { targetUserId: samSession.user.id },
    );
    const write = (content: string) =>
      status(serviceUrl, `/dm/conversations/${conversation.conversation.id}/messages`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${grace.token}` },
        body: JSON.stringify({ content }),
      });
    assert.equal(await write('See you at the harbour'), 200);

    await page.getByRole('button', { name: 'Block user', exact: true }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Block User' });
    assert.deepEqual(await seriousViolations(page), []);
    await confirm.getByRole('button', { name: 'Block', exact: true }).click();
    await page.getByRole('button', { name: 'Unblock user', exact: true }).waitFor({ timeout: WAIT_MS });
    assert.equal(await write('Are you there?'), 403);

    await page.getByRole('button', { name: 'Unblock user', exact: true }).click();
    await page.getByRole('button', { name: 'Block user', exact: true }).waitFor({ timeout: WAIT_MS });
    assert.equal(await write('Welcome back'), 200);
  });

  it('deletes a fresh account: signing in fails and its memberships are gone', async () => {
    const email = 'leaving@example.com';
    const account = await freshAccount(email);
    const ada = await signInDemo(serviceUrl, 'ada@example.com');
    const { communityId } = await findCommunity(serviceUrl, ada.token, 'Analytical Engines');
    await sendJson(serviceUrl, 'POST', `/community/${communityId}/join`, account.token, {});
    const listsMember = async () =>
      JSON.stringify(await getJson(serviceUrl, `/community/${communityId}/members`, ada.token)).includes(
        account.userId,
      );
    assert.equal(await listsMember(), true);

    const member = await browserFor(email);
    await openSettings(member.page, clientUrl, 'Security');
    await member.page.getByRole('button', { name: 'Delete My Account' }).click();
    const dialog = member.page.getByRole('alertdialog', { name: 'Delete Account' });
    assert.deepEqual(await seriousViolations(member.page), []);
    await dialog.getByLabel('Confirm your password').fill('not the password');
    await dialog.getByRole('button', { name: 'Permanently Delete Account' }).click();
    await dialog.getByText('The password is incorrect.').waitFor({ timeout: WAIT_MS });
    assert.equal(await login(serviceUrl, email, DEMO_PASSWORD), 200, 'a refused deletion deletes nothing');

    await dialog.getByLabel('Confirm your password').fill(DEMO_PASSWORD);
    await dialog.getByRole('button', { name: 'Permanently Delete Account' }).click();
    await member.page.waitForURL((url) => !url.pathname.startsWith('/app'), { timeout: WAIT_MS });
    await waitUntil(() => sessionEndedOnHub(member), 'the hub closed the deleted account');
    assert.equal(await member.page.evaluate(() => localStorage.getItem('auth_token')), null);
    assert.equal(await login(serviceUrl, email, DEMO_PASSWORD), 401);
    assert.equal(await listsMember(), false);
  });
});
