import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { once } from 'node:events';
import { By, until } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { located } from '../support/located.ts';
import { startDisplay } from '../support/display.ts';
import { openDesktopHost } from '../support/desktop.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, registerAccount } from '../support/accounts.ts';

// The client embedded in the host was built to call the local service on this port.
const BUILT_SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const WAIT_MS = 15_000;

async function assertPortFree(port: number): Promise<void> {
  const probe = createServer();
  probe.listen(port, '127.0.0.1');
  try {
    await once(probe, 'listening');
  } catch {
    throw new Error(`port ${port} is taken (is "make run" still running?); the desktop sign-in test needs it`);
  } finally {
    probe.close();
  }
}

describe('sign-in inside the desktop host', () => {
  let driver: WebDriver;
  let serviceUrl: string;

  before(async () => {
    await assertPortFree(BUILT_SERVICE_PORT);
    const { display } = await startDisplay();
    serviceUrl = (await startService({ port: BUILT_SERVICE_PORT, args: accountServiceArgs(APP_ORIGIN) })).url;
    driver = await openDesktopHost(display);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('signs in across the private origin, keeps the session in local storage and over a reload', async () => {
    const email = 'desktop@example.com';
    await registerAccount(serviceUrl, { email, password: 'desktop-password' });

    const form = await driver.wait(located(By.css('[data-page="login"] form')), WAIT_MS);
    // Outside the signed-in shell the page draws the frameless window's own buttons.
    const buttons = await driver.findElements(By.css('app-window-controls button'));
    assert.deepEqual(await Promise.all(buttons.map((b) => b.getAttribute('title'))), ['Minimize', 'Maximize', 'Close']);

    await form.findElement(By.css('input[name="email"]')).sendKeys(email);
    await form.findElement(By.css('input[name="password"]')).sendKeys('desktop-password');
    await form.findElement(By.css('button[type="submit"]')).click();
    await driver.wait(until.urlIs(`${APP_ORIGIN}/app`), WAIT_MS);
    // The top bar names the signed-in user; registration gave the account this name.
    const who = await driver.wait(located(By.css('[data-page="app"] app-user-menu .user-button .name')), WAIT_MS);
    assert.equal(await who.getAttribute('textContent'), 'Test User');
    assert.equal((await driver.findElements(By.css('app-window-controls button'))).length, 0);
    // Inside the shell the top bar carries them instead.
    const barButtons = await driver.findElements(By.css('app-top-navbar app-window-buttons button'));
    assert.deepEqual(await Promise.all(barButtons.map((b) => b.getAttribute('title'))), [
      'Minimize',
      'Maximize',
      'Close',
    ]);

    await driver.navigate().refresh();
    await driver.wait(located(By.css('[data-page="app"]')), WAIT_MS);
    assert.equal(await driver.getCurrentUrl(), `${APP_ORIGIN}/app`);
    const stored = await driver.executeScript<string | null>("return localStorage.getItem('current_user')");
    assert.equal(JSON.parse(stored ?? 'null')?.email, email);
  });
});
