import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, registerAccount } from '../support/accounts.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The client was built against this address.
const BUILT_SERVICE_PORT = 5080;
const NEWCOMER = 'newcomer@example.com';
const NEWCOMER_PASSWORD = 'newcomer-password-1';

function rail(page: Page) {
  return page.getByRole('navigation', { name: 'Communities' });
}

describe('exploring, joining and creating communities', () => {
  let clientUrl: string;
  let closeClient: () => void;
  let newcomer: MemberBrowser;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    const serviceUrl = (
      await startService({
        port: BUILT_SERVICE_PORT,
        args: ['--seed-demo', ...accountServiceArgs(clientUrl, [clientUrl])],
      })
    ).url;
    await registerAccount(serviceUrl, { email: NEWCOMER, password: NEWCOMER_PASSWORD, firstName: 'Nell' });
    newcomer = await openMemberBrowser(serviceUrl, clientUrl, NEWCOMER, NEWCOMER_PASSWORD);
  });

  after(async () => {
    await newcomer?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('a newcomer filters by a category, joins a free community and finds it in the rail and under My Communities', async () => {
    const page = newcomer.page;
    await page.goto(`${clientUrl}/app/explore`);
    await page.getByRole('heading', { name: 'Explore Categories' }).waitFor({ timeout: WAIT_MS });
    await page
      .getByRole('list', { name: 'Categories' })
      .getByRole('button', { name: /Fitness & Health/ })
      .click();
    await page.getByRole('heading', { name: 'Fitness & Health', level: 2 }).waitFor();
    assert.deepEqual(await seriousViolations(page), []);

    await page.getByRole('button', { name: 'Join Harbour Runners for free' }).click();
    await rail(page)
      .getByRole('button', { name: /Harbour Runners/ })
      .waitFor({ timeout: WAIT_MS });

    await page.goto(`${clientUrl}/app/my-communities`);
    await page
      .locator('app-my-communities')
      .getByRole('link', { name: /Harbour Runners/ })
      .waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('creating a community makes its creator the owner and opens the dashboard', async () => {
    const page = newcomer.page;
    await page.goto(`${clientUrl}/app/admin/create-community`);
    await page.getByRole('button', { name: 'Create Community' }).waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), []);

    // Every missing field is named at once.
    await page.getByRole('button', { name: 'Create Community' }).click();
    await page.locator('.field-error').nth(2).waitFor({ timeout: WAIT_MS });

    await page.getByRole('textbox', { name: 'Community name' }).fill('Tide Table Readers');
    await page
      .getByRole('textbox', { name: 'Description' })
      .fill(
        'A small circle reading tide tables together: how the harmonic constants are found, why the ' +
          'spring tides come when they do, and how the old machines predicted a year of tides in a day.',
      );
    await page.getByRole('combobox', { name: 'Community type' }).selectOption({ index: 1 });
    await page.getByRole('checkbox', { name: 'I agree to the Creator Agreement' }).check();
    await page.getByRole('button', { name: 'Create Community' }).click();
    await page.getByRole('heading', { name: 'Your community is ready!' }).waitFor({ timeout: WAIT_MS });
    await page.waitForURL(`${clientUrl}/app/admin/dashboard`, { timeout: WAIT_MS });
    await rail(page)
      .getByRole('button', { name: /Tide Table Readers/ })
      .waitFor({ timeout: WAIT_MS });
  });
});
