import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { By } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { located } from '../support/located.ts';
import { startDisplay } from '../support/display.ts';
import { openDesktopHost } from '../support/desktop.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';

describe('desktop host start-up', () => {
  let driver: WebDriver;
  let serviceUrl: string;

  before(async () => {
    const { display } = await startDisplay();
    serviceUrl = (await startService()).url;
    driver = await openDesktopHost(display);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('shows the embedded client on its private origin, starting a visitor on sign-in', async () => {
    const heading = await driver.wait(located(By.css('[data-page="login"] h1')), 15_000);
    assert.equal(await heading.getText(), 'Welcome back!');
    assert.equal(await driver.getTitle(), 'Cloverhub - Build and Grow Your Community');
    assert.equal(await driver.getCurrentUrl(), 'cloverhub-app://localhost/login');
    // The style sheet came from the table too: the dark theme's background is applied.
    const background = await driver.executeScript<string>('return getComputedStyle(document.body).backgroundColor');
    assert.equal(background, 'rgb(18, 18, 20)');
  });

  it('routes to a lazily loaded page, and a reload of a client route still loads the client', async () => {
    await driver.findElement(By.linkText('Register')).click();
    const heading = await driver.wait(located(By.css('[data-page="register"] h1')), 10_000);
    assert.equal(await heading.getText(), 'Create an account');
    await driver.navigate().refresh();
    await driver.wait(located(By.css('[data-page="register"]')), 10_000);
    assert.equal(await driver.getCurrentUrl(), 'cloverhub-app://localhost/register');
  });

  it('keeps local storage and reaches the local service from the private origin', async () => {
    const stored = await driver.executeScript<string>(
      "localStorage.setItem('e2e_probe', 'kept'); return localStorage.getItem('e2e_probe');",
    );
    assert.equal(stored, 'kept');
    const health = await driver.executeAsyncScript<string>(
      `const done = arguments[arguments.length - 1];
       fetch(arguments[0] + '/health', { method: 'POST', body: '{}', headers: { 'Content-Type': 'application/json' } })
         .then((r) => r.text()).then(done, (e) => done('failed: ' + e));`,
      serviceUrl,
    );
    assert.deepEqual(JSON.parse(health), { success: true });
  });
});
