import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { By, Key } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { located } from '../support/located.ts';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { DEMO_PASSWORD, accountServiceArgs } from '../support/accounts.ts';
import { seriousViolationsIn } from '../support/accessibility.ts';

// The client embedded in the host was built to call the local service on this port.
const BUILT_SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const WAIT_MS = 20_000;
// The main signed-in pages, checked once more in the host's own engine.
const MAIN_ROUTES = ['/app/explore', '/app/my-communities', '/app/notifications', '/app/profile'];

/** What the focused element is called: a field's name, else its accessible label or text. */
const FOCUSED = `const e = document.activeElement;
  if (!e || e === document.body) return '';
  return e.getAttribute('name') || e.getAttribute('aria-label') || e.textContent.trim();`;

async function focused(driver: WebDriver): Promise<string> {
  return driver.executeScript<string>(FOCUSED);
}

/** Presses Tab as often as there are expected stops and names each one reached. */
async function tabStops(driver: WebDriver, count: number): Promise<string[]> {
  const stops: string[] = [];
  for (let i = 0; i < count; i++) {
    await driver.actions().sendKeys(Key.TAB).perform();
    stops.push(await focused(driver));
  }
  return stops;
}

/** Opens a client route the way the app's own links do, without reloading the page. */
async function goTo(driver: WebDriver, path: string): Promise<void> {
  await driver.executeScript(
    `history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`,
    path,
  );
}

async function waitForFocus(driver: WebDriver, name: string): Promise<void> {
  await driver.wait(async () => (await focused(driver)) === name, WAIT_MS, `focus never reached ${name}`);
}

async function type(driver: WebDriver, text: string, ...keys: string[]): Promise<void> {
  await driver
    .actions()
    .sendKeys(text, ...keys)
    .perform();
}

async function faultyFields(driver: WebDriver): Promise<string[]> {
  return driver.executeScript<string[]>(
    `return [...document.querySelectorAll('input[aria-invalid="true"]')].map((e) => e.name);`,
  );
}

async function alertText(driver: WebDriver): Promise<string> {
  const alert = await driver.wait(located(By.css('[role="alert"]')), WAIT_MS);
  return (await alert.getText()).trim();
}

async function waitForPortFree(port: number): Promise<void> {
  // Other test files start their service on the same port; wait for them to finish.
  for (let i = 0; i < 600; i++) {
    const taken = await fetch(`http://127.0.0.1:${port}/`).then(
      () => true,
      () => false,
    );
    if (!taken) return;
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  throw new Error(`port ${port} stayed in use`);
}

describe('keyboard use and the accessibility check inside the desktop host', () => {
  let driver: WebDriver;

  before(async () => {
    const { display } = await startDisplay();
    await waitForPortFree(BUILT_SERVICE_PORT);
    await startService({ port: BUILT_SERVICE_PORT, args: ['--seed-demo', ...accountServiceArgs(APP_ORIGIN)] });
    driver = await openDesktopHost(display, desktopEnv(display));
    await driver.wait(located(By.css('[data-page="login"] form')), WAIT_MS);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('registration: focus starts in the first field, Tab follows the form, and Enter stops on the first field in error', async () => {
    await goTo(driver, '/register');
    await driver.wait(located(By.css('[data-page="register"] form')), WAIT_MS);
    await waitForFocus(driver, 'email');
    assert.deepEqual(await tabStops(driver, 13), [
      'firstName',
      'lastName',
      'password',
      'Show password',
      'confirmPassword',
      'Show confirm password',
      'Dark theme',
      'terms',
      'Terms of Service',
      'Create Account',
      'Log In',
      'Privacy Policy',
      'Terms of Service',
    ]);
    assert.deepEqual(await seriousViolationsIn(driver), []);

    await driver.findElement(By.css('input[name="email"]')).click();
    await type(driver, 'newcomer@example.com', Key.TAB, 'Nell', Key.TAB, 'Newton', Key.TAB, 'long-password-1');
    await type(driver, Key.TAB, Key.TAB, 'long-password-2', Key.ENTER);
    assert.equal(await alertText(driver), 'Passwords do not match');
    assert.deepEqual(await faultyFields(driver), ['confirmPassword']);
    assert.equal(await focused(driver), 'confirmPassword');
    assert.deepEqual(await seriousViolationsIn(driver), []);
  });

  it('sign-in: focus starts in the e-mail field, the window buttons come after the form, Enter submits', async () => {
    await goTo(driver, '/login');
    await driver.wait(located(By.css('[data-page="login"] form')), WAIT_MS);
    await waitForFocus(driver, 'email');
    assert.deepEqual(await tabStops(driver, 10), [
      'password',
      'Show password',
      'Forgot your password?',
      'Log In',
      'Register',
      'Privacy Policy',
      'Terms of Service',
      'Minimize',
      'Maximize',
      'Close',
    ]);

    await driver.findElement(By.css('input[name="email"]')).click();
    await type(driver, Key.ENTER);
    assert.equal(await alertText(driver), 'Please fill in all fields');
    assert.deepEqual(await faultyFields(driver), ['email', 'password']);
    assert.equal(await focused(driver), 'email');

    await type(driver, 'ada@example.com', Key.ENTER);
    await driver.wait(async () => (await faultyFields(driver)).join() === 'password', WAIT_MS);
    assert.equal(await focused(driver), 'password');
    assert.deepEqual(await seriousViolationsIn(driver), []);

    await type(driver, DEMO_PASSWORD, Key.ENTER);
    await driver.wait(async () => (await driver.getCurrentUrl()) === `${APP_ORIGIN}/app`, WAIT_MS);
  });

  it('the main signed-in pages pass the accessibility check in the host', async () => {
    const problems: string[] = [];
    for (const path of MAIN_ROUTES) {
      await goTo(driver, path);
      await driver.wait(async () => (await driver.getCurrentUrl()) === APP_ORIGIN + path, WAIT_MS);
      await driver.wait(located(By.css('main h1')), WAIT_MS);
      await driver.sleep(500);
      for (const violation of await seriousViolationsIn(driver)) problems.push(`${path}: ${violation}`);
    }
    assert.deepEqual(problems, []);
  });
});
