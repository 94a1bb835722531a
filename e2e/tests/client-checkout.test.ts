import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, getJson, signInDemo } from '../support/accounts.ts';
import { findRoom } from '../support/demo-world.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The client was built against this address, which is also its checkout origin.
const BUILT_SERVICE_PORT = 5080;

describe('buying a plan through the stand-in checkout', () => {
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
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
  });

  after(async () => {
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('a free member pays for a plan, comes back to the success banner and reads the paid room', async () => {
    const page = grace.page;
    const session = await signInDemo(serviceUrl, 'grace@example.com');
    const { communityId, roomId } = await findRoom(serviceUrl, session.token, 'Analytical Engines', 'study-group');
    const paidRoom = `/community/${communityId}/chatrooms/${roomId}/messages`;
    const before = await fetch(`${serviceUrl}/api${paidRoom}`, {
      headers: { Authorization: `Bearer ${session.token}` },
    });
    assert.equal(before.status, 403, 'the paid room is closed before paying');

    await page.goto(`${clientUrl}/app/community/analytical-engines?tab=membership`);
    const offer = page
      .getByRole('tabpanel')
      .getByRole('button', { name: /subscribe|free trial/i })
      .first();
    await offer.waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);
    await offer.click();

    // The provider's page (here the local service's) takes the payment.
    await page.waitForURL(/\/checkout\//, { timeout: WAIT_MS });
    // A browser cannot follow the redirect to the app's own scheme; the answer is read instead.
    let location = '';
    await page.route(/\/checkout\//, async (route) => {
      if (route.request().method() !== 'POST') return route.continue();
      const answer = await route.fetch({ maxRedirects: 0 });
      location = answer.headers()['location'] ?? '';
      await route.fulfill({ status: 200, contentType: 'text/html', body: '<p>Back to the app</p>' });
    });
    await page.getByRole('button', { name: 'Pay' }).click();
    await page.getByText('Back to the app').waitFor({ timeout: WAIT_MS });
    assert.match(location, /^cloverhub:\/\/app\/community\/[^?]+\?checkout=success$/);

    // The desktop app receives that link from the browser; here the page is opened on it.
    await page.goto(clientUrl + '/' + location.slice('cloverhub://'.length));
    await page.getByText('Payment successful! Your subscription is now active.').waitFor({ timeout: WAIT_MS });
    const after = await getJson<{ success: boolean }>(serviceUrl, paidRoom, session.token);
    assert.equal(after.success, true, 'the paid room opens once paid');
    assert.deepEqual(await seriousViolations(page), []);
  });
});
