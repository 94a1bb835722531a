import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { BrowserContext, Page, WebSocket } from 'playwright-core';
import { openBrowser } from '../support/browser.ts';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { DEMO_PASSWORD, accountServiceArgs, signInDemo } from '../support/accounts.ts';
import { writeInRoom } from '../support/demo-world.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The hub's WebSocket goes straight to the address the client was built with (the browser's
// request routing covers HTTP only), so this service must listen there.
const BUILT_SERVICE_PORT = 5080;

describe('signed-in shell in a browser', () => {
  let context: BrowserContext;
  let page: Page;
  let serviceUrl: string;
  let clientUrl: string;
  let closeClient: () => void;
  const hubSockets: WebSocket[] = [];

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
    ({ context, page } = await openBrowser(serviceUrl));
    page.on('websocket', (socket) => {
      if (socket.url().includes('/hubs/chat')) hubSockets.push(socket);
    });
  });

  after(async () => {
    await context?.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  async function expectAccessible(what: string): Promise<void> {
    assert.deepEqual(await seriousViolations(page), [], `${what} has serious accessibility violations`);
  }

  it('shows the rail, updates the bell live, opens the room, lists the mention and tears down on sign-out', async () => {
    const ada = await signInDemo(serviceUrl, 'ada@example.com');
    await page.goto(clientUrl + '/login');
    await page.locator('[data-page="login"] input[name="email"]').fill('ada@example.com');
    await page.locator('input[name="password"]').fill(DEMO_PASSWORD);
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.waitForURL(`${clientUrl}/app`, { timeout: WAIT_MS });

    const rail = page.getByRole('navigation', { name: 'Communities' });
    await rail.getByRole('button', { name: /Analytical Engines/ }).waitFor({ timeout: WAIT_MS });
    await rail.getByRole('button', { name: /Harbour Runners/ }).waitFor();
    await rail.getByRole('button', { name: /Direct Messages/ }).waitFor();
    await expectAccessible('the discovery page in the shell');

    // Wait until the hub is connected before anything is said.
    for (let i = 0; i < 50 && hubSockets.length === 0; i++) await page.waitForTimeout(100);
    assert.ok(hubSockets.length > 0, 'the shell opened a hub connection');

    const bell = page.getByRole('button', { name: /^Notifications/ });
    const before = (await bell.getAttribute('aria-label')) ?? '';
    await writeInRoom(
      serviceUrl,
      'grace@example.com',
      { community: 'Harbour Runners', room: 'general' },
      '@Ada Lovelace the harbour loop starts at six',
      [ada.user.id],
    );
    await page.waitForFunction(
      (previous) => {
        const button = [...document.querySelectorAll('button')].find((b) =>
          (b.getAttribute('aria-label') ?? '').startsWith('Notifications'),
        );
        return button !== undefined && button.getAttribute('aria-label') !== previous;
      },
      before,
      { timeout: WAIT_MS },
    );

    await bell.click();
    const mention = page.getByRole('button', { name: /Mentioned in #general/ }).first();
    await mention.waitFor({ timeout: WAIT_MS });
    await expectAccessible('the notification drop-down');
    await mention.click();
    await page.getByRole('heading', { name: /general/ }).waitFor({ timeout: WAIT_MS });
    await page.getByText('the harbour loop starts at six').waitFor({ timeout: WAIT_MS });
    assert.match(page.url(), /\/app\/community\//);
    await expectAccessible('the room view');

    const socketsBeforeReload = hubSockets.length;
    await page.goto(clientUrl + '/app/notifications');
    await page
      .getByRole('button', { name: /Mentioned in #general/ })
      .first()
      .waitFor({ timeout: WAIT_MS });
    await expectAccessible('the notifications page');

    // The reload started the shell, and with it the hub connection, afresh.
    for (let i = 0; i < 50 && hubSockets.length === socketsBeforeReload; i++) await page.waitForTimeout(100);
    const liveSocket = hubSockets.at(-1)!;
    assert.ok(hubSockets.length > socketsBeforeReload && !liveSocket.isClosed(), 'the reloaded shell is connected');
    await page
      .getByRole('button', { name: /Ada Lovelace/ })
      .first()
      .click();
    await page.getByRole('menuitem', { name: 'Sign Out' }).click();
    await page.waitForURL((url) => !url.pathname.startsWith('/app'), { timeout: WAIT_MS });
    for (let i = 0; i < 50 && !liveSocket.isClosed(); i++) await page.waitForTimeout(100);
    assert.ok(liveSocket.isClosed(), 'sign-out closed the hub connection');
    await page.waitForTimeout(6000);
    assert.equal(hubSockets.length, socketsBeforeReload + 1, 'nothing reconnected after sign-out');
    assert.equal(await page.evaluate(() => localStorage.getItem('auth_token')), null);
  });

  it('passes the accessibility check in every mode of the shell', async () => {
    await page.goto(clientUrl + '/login');
    await page.locator('[data-page="login"] input[name="email"]').fill('grace@example.com');
    await page.locator('input[name="password"]').fill(DEMO_PASSWORD);
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.waitForURL(`${clientUrl}/app`, { timeout: WAIT_MS });
    const rail = page.getByRole('navigation', { name: 'Communities' });

    await rail.getByRole('button', { name: /Harbour Runners/ }).click();
    // The rail widens over the sidebar while the pointer rests on it; a user moves away first.
    await page.mouse.move(700, 400);
    // Let the rail finish narrowing: its fading names would be measured half-transparent.
    await page.waitForTimeout(400);
    const sidebar = page.getByRole('navigation', { name: 'Sidebar' });
    await sidebar
      .getByRole('button', { name: /general/ })
      .first()
      .waitFor({ timeout: WAIT_MS });
    await expectAccessible('a community with its channels');

    await sidebar
      .getByRole('link', { name: 'Notification Settings' })
      .or(sidebar.getByRole('button', { name: 'Notification Settings' }))
      .click();
    await page.getByRole('switch', { name: /Post Emails/ }).waitFor({ timeout: WAIT_MS });
    await page.waitForFunction(
      () => !document.querySelector('[role="switch"][disabled], [role="switch"][aria-disabled="true"]'),
      undefined,
      { timeout: WAIT_MS },
    );
    await expectAccessible('the e-mail notification settings');

    await rail.getByRole('button', { name: /Direct Messages/ }).click();
    await page.mouse.move(700, 400);
    await page.waitForTimeout(400);
    await page.getByRole('heading', { name: 'Direct Messages' }).waitFor({ timeout: WAIT_MS });
    await expectAccessible('direct messages');

    await page.getByRole('button', { name: 'Backstage Admin' }).click();
    await page.waitForURL(`${clientUrl}/app/admin/dashboard`, { timeout: WAIT_MS });
    await expectAccessible('the administration area');

    await page.getByRole('navigation', { name: 'Sidebar' }).getByRole('link', { name: 'Chat Rooms' }).click();
    await page.waitForURL(`${clientUrl}/app/admin/chat-rooms`, { timeout: WAIT_MS });
    await page.getByText('UNGROUPED CHANNELS').waitFor({ timeout: WAIT_MS });
    await expectAccessible('the chat room administration');
    await page.getByRole('button', { name: '+ New Chat Room' }).first().click();
    await page.getByRole('dialog', { name: 'Create Chat Room' }).waitFor({ timeout: WAIT_MS });
    await expectAccessible('the room form');
    await page.keyboard.press('Escape');

    await page.setViewportSize({ width: 700, height: 800 });
    await page.getByRole('button', { name: 'Toggle sidebar' }).click();
    await expectAccessible('the narrow window with the sidebar open');
  });
});
