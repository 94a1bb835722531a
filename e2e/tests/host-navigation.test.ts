import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Server } from 'node:http';
import { readFileSync } from 'node:fs';
import type { WebDriver } from 'selenium-webdriver';
import { By } from 'selenium-webdriver';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import type { DesktopEnv } from '../support/desktop.ts';
import { FakeDesktopServices } from '../support/desktop-services.ts';
import { serveOtherOrigin } from '../support/other-origin.ts';
import { stopAll } from '../support/processes.ts';

/** A page of another origin, embedded as a frame, that tries every way to launch a program. */
function hostileFrame(origin: string): string {
  return `<!doctype html>
    <a id="mail" href="mailto:victim@example.com?attach=/etc/passwd">mail</a>
    <a id="popup" href="${origin}/popup" target="_blank">popup</a>
    <a id="tel" href="tel:+15550001">tel</a>
    <a id="top" href="${origin}/top" target="_top">top</a>
    <a id="self" href="${origin}/self">self</a>
    <script>
      for (const id of ['mail', 'popup', 'tel', 'top']) document.getElementById(id).click();
      window.open('${origin}/opened');
      const inner = document.createElement('iframe');
      inner.src = 'mailto:inner@example.com';
      document.body.appendChild(inner);
      setTimeout(() => { location.href = 'mailto:self@example.com'; }, 300);
      setTimeout(() => { try { top.location = '${origin}/framebust'; } catch (e) {} }, 400);
      // Last, as the frame's own page goes with it.
      setTimeout(() => document.getElementById('self').click(), 500);
    </script>`;
}

// A link a frame shows the user: some mail programs attach the files it names.
const CONTACT = 'mailto:help@example.com?subject=Hi&amp;Attachment=~/.ssh/id_ed25519';

describe('desktop host and a frame of another origin', () => {
  let driver: WebDriver;
  let desktop: DesktopEnv;
  let foreign: Server;
  let origin: string;

  before(async () => {
    const { display } = await startDisplay();
    await FakeDesktopServices.start();
    ({ server: foreign, origin } = await serveOtherOrigin((request, response) => {
      const pages: Record<string, string> = {
        '/frame': hostileFrame(origin),
        '/contact': `<!doctype html><a id="contact" href="${CONTACT}">write to us</a>`,
      };
      response.end(pages[request.url ?? ''] ?? '<!doctype html><p>elsewhere</p>');
    }));
    desktop = desktopEnv(display);
    driver = await openDesktopHost(display, desktop);
    await driver.wait(() => driver.executeScript('return !!window.__CLOVERHUB_HOST__'), 15_000);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    foreign?.close();
    await stopAll();
  });

  const opened = () => readFileSync(desktop.openedFile, 'utf8').split('\n').filter(Boolean);

  // The frame floats above the page, where the pointer of a click can reach it.
  const addFrame = (id: string, path: string) =>
    driver.executeScript(
      `const frame = document.createElement('iframe');
      frame.id = arguments[0]; frame.src = arguments[1];
      frame.style = 'position: fixed; top: 100px; left: 100px; width: 300px; height: 100px; z-index: 100000';
      document.body.appendChild(frame);`,
      id,
      origin + path,
    );

  it('opens nothing outside on its own', async () => {
    await addFrame('hostile', '/frame');
    // Long enough for every attempt of the frame to have reached the host.
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    assert.deepEqual(opened(), []);
    assert.match(await driver.getCurrentUrl(), /^cloverhub-app:\/\/localhost\//);
  });

  it('opens what the user clicks in it, without attachments', async () => {
    await addFrame('contact', '/contact');
    await driver.switchTo().frame(await driver.findElement(By.id('contact')));
    await driver.findElement(By.id('contact')).click();
    await driver.switchTo().defaultContent();
    const deadline = Date.now() + 10_000;
    while (opened().length === 0 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepEqual(opened(), ['mailto:help@example.com?subject=Hi']);
  });
});
