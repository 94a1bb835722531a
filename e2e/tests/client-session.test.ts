import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { BrowserContext, Page } from 'playwright-core';
import { openBrowser } from '../support/browser.ts';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, latestMailLink, registerAccount } from '../support/accounts.ts';

// Access tokens of this service expire quickly, so a test can watch the client renew one.
const ACCESS_TOKEN_SECONDS = 3;
const WAIT_MS = 15_000;

describe('web client session in a browser', () => {
  let context: BrowserContext;
  let page: Page;
  let serviceUrl: string;
  let clientUrl: string;
  let closeClient: () => void;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    serviceUrl = (
      await startService({
        args: [...accountServiceArgs(clientUrl, [clientUrl]), '--access-token-seconds', String(ACCESS_TOKEN_SECONDS)],
      })
    ).url;
    ({ context, page } = await openBrowser(serviceUrl));
  });

  after(async () => {
    await context?.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  async function fresh(path: string): Promise<void> {
    await context.clearCookies();
    await page.goto(clientUrl + '/about');
    await page.evaluate(() => localStorage.clear());
    await page.goto(clientUrl + path);
  }

  async function signIn(email: string, password: string): Promise<void> {
    await page.locator('[data-page="login"] input[name="email"]').fill(email);
    await page.locator('input[name="password"]').fill(password);
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.waitForURL(`${clientUrl}/app`, { timeout: WAIT_MS });
  }

  it('registers, verifies through the outbox, signs out and signs in again', async () => {
    const email = 'register-flow@example.com';
    await fresh('/register');
    await page.locator('input[name="email"]').fill(email);
    await page.locator('input[name="firstName"]').fill('Ada');
    await page.locator('input[name="lastName"]').fill('Lovelace');
    await page.locator('input[name="password"]').fill('analytical-engine');
    await page.locator('input[name="confirmPassword"]').fill('analytical-engine');
    await page.locator('input[name="terms"]').check();
    await page.getByRole('button', { name: 'Create Account' }).click();
    await page.waitForURL(`${clientUrl}/app`, { timeout: WAIT_MS });

    await page.goto(await latestMailLink(serviceUrl, email));
    await page.getByText('Email Verified!').waitFor({ timeout: WAIT_MS });

    await page.goto(clientUrl + '/app');
    await page.getByRole('button', { name: 'Ada Lovelace' }).click();
    await page.getByRole('menuitem', { name: 'Sign Out' }).click();
    await page.waitForURL(`${clientUrl}/`, { timeout: WAIT_MS });
    assert.equal(await page.evaluate(() => localStorage.getItem('auth_token')), null);

    await page.goto(clientUrl + '/login');
    await signIn(email, 'analytical-engine');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('current_user') ?? 'null'));
    assert.equal(stored.email, email);
    assert.equal(stored.emailConfirmed, true);
  });

  it('resets a forgotten password and signs in with the new one', async () => {
    const email = 'forgot-flow@example.com';
    await registerAccount(serviceUrl, { email, password: 'first-password' });
    await fresh('/forgot-password');
    await page.locator('input[name="email"]').fill(email);
    await page.getByRole('button', { name: 'Send Reset Link' }).click();
    await page.getByText('Check your inbox!').waitFor({ timeout: WAIT_MS });

    await page.goto(await latestMailLink(serviceUrl, email));
    await page.locator('input[name="newPassword"]').fill('second-password');
    await page.locator('input[name="confirmPassword"]').fill('second-password');
    await page.getByRole('button', { name: 'Reset Password' }).click();
    await page.getByText('Password has been reset successfully! Redirecting to login...').waitFor({ timeout: WAIT_MS });
    await page.waitForURL(`${clientUrl}/login`, { timeout: WAIT_MS });

    await page.locator('input[name="email"]').fill(email);
    await page.locator('input[name="password"]').fill('first-password');
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.getByRole('alert').waitFor({ timeout: WAIT_MS });
    await signIn(email, 'second-password');
  });

  it('renews an expired access token silently', async () => {
    const email = 'renewal@example.com';
    await registerAccount(serviceUrl, { email, password: 'renewal-password' });
    await fresh('/login');
    await signIn(email, 'renewal-password');
    const before = await page.evaluate(() => localStorage.getItem('auth_token'));

    await page.waitForTimeout((ACCESS_TOKEN_SECONDS + 1) * 1000);
    const profile = page.waitForResponse((r) => r.url().endsWith('/api/user/profile') && r.status() === 200);
    await page.reload();
    await profile;
    assert.equal(page.url(), `${clientUrl}/app`);
    const after = await page.evaluate(() => localStorage.getItem('auth_token'));
    assert.ok(after && after !== before, 'a new access token was stored');
  });

  it('lands on sign-in with the return address when the refresh token was revoked', async () => {
    const email = 'revoked@example.com';
    await registerAccount(serviceUrl, { email, password: 'revoked-password' });
    await fresh('/login');
    await signIn(email, 'revoked-password');
    const refreshToken = await page.evaluate(() => localStorage.getItem('auth_refresh_token'));
    await fetch(`${serviceUrl}/api/auth/logout`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ refreshToken }),
    });

    await page.waitForTimeout((ACCESS_TOKEN_SECONDS + 1) * 1000);
    await page.goto(clientUrl + '/app/profile');
    await page.waitForURL(`${clientUrl}/login?returnUrl=%2Fapp%2Fprofile`, { timeout: WAIT_MS });
    assert.equal(await page.evaluate(() => localStorage.getItem('current_user')), null);
  });

  it('sends a signed-out visitor of "/master-admin" to the start page, and to sign-in in the desktop host', async () => {
    await fresh('/master-admin');
    await page.locator('[data-page="home"]').waitFor({ timeout: WAIT_MS });
    assert.equal(page.url(), `${clientUrl}/`);

    // The host's marker is all the client needs to behave as it does in the desktop host.
    const hosted = await context.newPage();
    await hosted.addInitScript(() => {
      (window as unknown as Record<string, unknown>)['__CLOVERHUB_HOST__'] = {
        invoke: async () => null,
        listen: () => () => undefined,
      };
    });
    await hosted.goto(clientUrl + '/master-admin');
    await hosted.waitForURL(`${clientUrl}/login`, { timeout: WAIT_MS });
    await hosted.close();
  });
});
