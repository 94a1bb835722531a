import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, registerAccount, signInDemo } from '../support/accounts.ts';
import { findRoom } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The client was built against this address.
const BUILT_SERVICE_PORT = 5080;
const NEWCOMER = 'wanderer@example.com';
const NEWCOMER_PASSWORD = 'wanderer-password-1';

function tab(page: Page, label: string): Locator {
  return page.getByRole('tablist', { name: 'Community sections' }).getByRole('tab', { name: new RegExp(`^${label}`) });
}

async function waitSelected(page: Page, label: string): Promise<void> {
  await page.waitForFunction(
    (name) =>
      [...document.querySelectorAll('[role="tab"][aria-selected="true"]')].some((t) =>
        (t.textContent ?? '').trim().startsWith(name),
      ),
    label,
    { timeout: WAIT_MS },
  );
}

describe('the community home', () => {
  let clientUrl: string;
  let serviceUrl: string;
  let closeClient: () => void;
  let grace: MemberBrowser;
  let newcomer: MemberBrowser;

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
    await registerAccount(serviceUrl, { email: NEWCOMER, password: NEWCOMER_PASSWORD, firstName: 'Wren' });
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
    newcomer = await openMemberBrowser(serviceUrl, clientUrl, NEWCOMER, NEWCOMER_PASSWORD);
  });

  after(async () => {
    await grace?.context.close().catch(() => undefined);
    await newcomer?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('opens on the getting-started page once, then on the tab the member chose last', async () => {
    const page = grace.page;
    await page.goto(`${clientUrl}/app/community/analytical-engines`);
    await page.getByRole('heading', { name: 'Welcome to Analytical Engines' }).waitFor({ timeout: WAIT_MS });
    await waitSelected(page, 'Getting Started');
    assert.deepEqual(await seriousViolations(page), []);

    await tab(page, 'Chat').click();
    await waitSelected(page, 'Chat');
    await page.getByRole('tabpanel').getByText('general').first().waitFor();
    await page.goto(`${clientUrl}/app/explore`);
    await page.getByRole('heading', { name: 'Explore Categories' }).waitFor({ timeout: WAIT_MS });
    await page.goto(`${clientUrl}/app/community/analytical-engines`);
    await waitSelected(page, 'Chat');

    // A link to a tab wins over the stored one and leaves the address clean.
    await page.goto(`${clientUrl}/app/community/analytical-engines?tab=posts`);
    await waitSelected(page, 'Posts');
    await page.waitForURL(`${clientUrl}/app/community/analytical-engines`, { timeout: WAIT_MS });
    await page.locator('app-community-post-card').filter({ hasText: 'Loops, explained with a loom' }).waitFor();
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('lets a visitor join for free, and keeps another community’s members-only rooms closed', async () => {
    const page = newcomer.page;
    await page.goto(`${clientUrl}/app/community/pixel-quest`);
    await page.getByRole('heading', { name: 'Pixel Quest', level: 1 }).waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);
    await page.getByRole('button', { name: 'Join for Free' }).click();
    await page.getByText('Member', { exact: true }).waitFor({ timeout: WAIT_MS });
    await page
      .getByRole('navigation', { name: 'Communities' })
      .getByRole('button', { name: /Pixel Quest/ })
      .waitFor({ timeout: WAIT_MS });

    // A member of Pixel Quest is no member of Analytical Engines: its rooms stay closed.
    const grace = await signInDemo(serviceUrl, 'grace@example.com');
    const { communityId, roomId } = await findRoom(serviceUrl, grace.token, 'Analytical Engines', 'general');
    const signIn = await fetch(`${serviceUrl}/api/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ email: NEWCOMER, password: NEWCOMER_PASSWORD }),
    });
    const { token } = (await signIn.json()) as { token: string };
    const read = await fetch(`${serviceUrl}/api/community/${communityId}/chatrooms/${roomId}/messages`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    assert.equal(read.status, 403);

    await page.goto(`${clientUrl}/app/community/analytical-engines?tab=chat`);
    await waitSelected(page, 'Chat');
    const general = page.getByRole('tabpanel').getByRole('button', { name: /general/ });
    await general.getByText('Subscribe to unlock').waitFor({ timeout: WAIT_MS });
    await general.click();
    await waitSelected(page, 'Membership');
  });
});
