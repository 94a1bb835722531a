import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { By, Key, until } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { clickLocated, located } from '../support/located.ts';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { DEMO_PASSWORD, accountServiceArgs, getJson, signInDemo } from '../support/accounts.ts';
import { findRoom } from '../support/demo-world.ts';

// The client embedded in the host was built to call the local service on this port.
const BUILT_SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const WAIT_MS = 20_000;

describe('a chat room inside the desktop host', () => {
  let driver: WebDriver;
  let serviceUrl: string;

  before(async () => {
    const { display } = await startDisplay();
    serviceUrl = (
      await startService({ port: BUILT_SERVICE_PORT, args: ['--seed-demo', ...accountServiceArgs(APP_ORIGIN)] })
    ).url;
    driver = await openDesktopHost(display, desktopEnv(display));
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('sends what the member types when Enter is pressed, for everyone in the room to read', async () => {
    const form = await driver.wait(located(By.css('[data-page="login"] form')), WAIT_MS);
    await form.findElement(By.css('input[name="email"]')).sendKeys('ada@example.com');
    await form.findElement(By.css('input[name="password"]')).sendKeys(DEMO_PASSWORD);
    await form.findElement(By.css('button[type="submit"]')).click();

    await clickLocated(
      driver,
      By.xpath("//nav[@aria-label='Communities']//button[.//span[normalize-space()='Analytical Engines']]"),
      WAIT_MS,
    );
    // The rail widens over the sidebar while the pointer rests on it; a user moves away first.
    await driver.actions().move({ x: 800, y: 500 }).perform();
    await clickLocated(
      driver,
      By.xpath(
        "//nav[@aria-label='Sidebar']//li[contains(@class, 'room')]/button[.//span[@class='label' and normalize-space()='general']]",
      ),
      WAIT_MS,
    );
    const heading = await driver.wait(located(By.css('app-room-view h1')), WAIT_MS);
    await driver.wait(until.elementTextIs(heading, 'general'), WAIT_MS);

    const text = 'The difference engine ran all night';
    const input = await driver.wait(located(By.css('textarea[aria-label="Message #general"]')), WAIT_MS);
    await input.sendKeys(text, Key.ENTER);
    await driver.wait(
      located(By.xpath(`//*[@role='list' and @aria-label='Messages']//p[contains(., '${text}')]`)),
      WAIT_MS,
    );
    assert.equal(await input.getAttribute('value'), '', 'the composer is empty after sending');

    const sam = await signInDemo(serviceUrl, 'sam@example.com');
    const { communityId, roomId } = await findRoom(serviceUrl, sam.token, 'Analytical Engines', 'general');
    const page = await getJson<{ messages: { content: string; author: { firstName: string } }[] }>(
      serviceUrl,
      `/community/${communityId}/chatrooms/${roomId}/messages`,
      sam.token,
    );
    const sent = page.messages.filter((m) => m.content === text);
    assert.equal(sent.length, 1, 'the message was stored once');
    assert.equal(sent[0]!.author.firstName, 'Ada');
  });
});
