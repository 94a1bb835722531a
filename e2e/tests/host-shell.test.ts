import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { By, until } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { located } from '../support/located.ts';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import { FakeDesktopServices } from '../support/desktop-services.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { DEMO_PASSWORD, accountServiceArgs } from '../support/accounts.ts';
import { writeInRoom } from '../support/demo-world.ts';

// The client embedded in the host was built to call the local service on this port.
const BUILT_SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const WAIT_MS = 20_000;

describe('signed-in shell inside the desktop host', () => {
  let driver: WebDriver;
  let services: FakeDesktopServices;
  let serviceUrl: string;

  before(async () => {
    const { display } = await startDisplay();
    services = await FakeDesktopServices.start();
    serviceUrl = (
      await startService({ port: BUILT_SERVICE_PORT, args: ['--seed-demo', ...accountServiceArgs(APP_ORIGIN)] })
    ).url;
    // Launched with a deep link while signed out: the shell follows it once the user is in.
    driver = await openDesktopHost(display, desktopEnv(display), ['cloverhub://app/notifications']);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('follows the launch link, raises a system notification while unfocused and opens its room when clicked', async () => {
    const form = await driver.wait(located(By.css('[data-page="login"] form')), WAIT_MS);
    await form.findElement(By.css('input[name="email"]')).sendKeys('ada@example.com');
    await form.findElement(By.css('input[name="password"]')).sendKeys(DEMO_PASSWORD);
    await form.findElement(By.css('button[type="submit"]')).click();

    await driver.wait(until.urlIs(`${APP_ORIGIN}/app/notifications`), WAIT_MS);
    await driver.wait(located(By.css('[data-page="app"] nav[aria-label="Communities"] button')), WAIT_MS);
    // The hub connects in the background; a message sent before it is up would be missed.
    await driver.wait(
      () =>
        driver.executeScript<boolean>(
          'return performance.getEntriesByType("resource").some((e) => e.name.includes("/hubs/chat/negotiate"))',
        ),
      WAIT_MS,
    );
    await driver.sleep(500);

    // Hidden, the window has no focus: the notification goes to the desktop.
    await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      window.__CLOVERHUB_HOST__.invoke('window.hide').then(done, done);`);
    await driver.wait(() => driver.executeScript<boolean>('return !document.hasFocus()'), WAIT_MS);
    const seen = services.events.length;
    const { communityId } = await writeInRoom(
      serviceUrl,
      'grace@example.com',
      { community: 'Harbour Runners', room: 'general' },
      'Who is in for the harbour loop tomorrow?',
    );
    const shown = await services.waitFor((e) => e.event === 'notify' && e['summary'] === '#general', seen);
    assert.match(String(shown['body']), /^Grace Hopper: Who is in for the harbour loop tomorrow\?/);

    await services.invokeNotificationAction('default');
    await driver.wait(until.urlIs(`${APP_ORIGIN}/app/community/${communityId}`), WAIT_MS);
    const heading = await driver.wait(located(By.css('app-room-view h1, app-room-view h2')), WAIT_MS);
    await driver.wait(until.elementTextContains(heading, 'general'), WAIT_MS);
    await driver.wait(located(By.xpath("//*[contains(text(), 'Who is in for the harbour loop tomorrow?')]")), WAIT_MS);
    assert.equal(await driver.executeScript('return document.visibilityState'), 'visible');
  });
});
