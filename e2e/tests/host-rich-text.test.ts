import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { By, until } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { located } from '../support/located.ts';
import { startDisplay } from '../support/display.ts';
import { desktopEnv, openDesktopHost } from '../support/desktop.ts';
import type { DesktopEnv } from '../support/desktop.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { DEMO_PASSWORD, accountServiceArgs, signInDemo } from '../support/accounts.ts';
import { findCommunity, sendJson } from '../support/demo-world.ts';

// The client embedded in the host was built to call the local service on this port.
const BUILT_SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const WAIT_MS = 20_000;
const VIDEO_ID = 'dQw4w9WgXcQ';

// Stored markup that would run script, each piece naming itself to the detector (`top.__fired`)
// if it ever ran; the frames' payloads call `top` too, so a frame's own window does not hide them.
// Plain text sits between the traps, which must survive the cleaning around it; each trap closes
// what it opens, as an element left open would rightly take the text after it into its removal.
const TRAPS: readonly (readonly [string, string])[] = [
  ['script', '<script>top.__fired("script")</script>'],
  ['img onerror', '<img src="x" onerror="top.__fired(\'img onerror\')">'],
  ['javascript link', '<a href="javascript:top.__fired(\'link\')">Click me</a>'],
  ['tab in the scheme', '<a href="jav&#x09;ascript:top.__fired(\'tab link\')">Tabbed link</a>'],
  ['entity-encoded scheme', '<a href="&#106;&#97;vascript&colon;top.__fired(\'entity link\')">Encoded link</a>'],
  ['mixed case and spaces', '<a href="  JaVaScRiPt:top.__fired(\'case link\')">Cased link</a>'],
  ['svg script', '<svg><script>top.__fired("svg script")</script></svg>'],
  ['svg link', '<svg><a xlink:href="javascript:top.__fired(\'svg link\')"><text y="20">svg</text></a></svg>'],
  ['svg style breakout', '<svg><style><img src=x onerror="top.__fired(\'svg style\')"></style></svg>'],
  [
    'math mglyph',
    '<math><mtext><table><mglyph><style><img src=x onerror="top.__fired(\'mxss\')"></style></mglyph></table></mtext></math>',
  ],
  ['noscript title', '<noscript><p title="</noscript><img src=x onerror=top.__fired(\'noscript\')>"></p></noscript>'],
  ['javascript frame', '<iframe src="javascript:top.__fired(\'frame\')"></iframe>'],
  ['srcdoc frame', '<iframe srcdoc="<script>top.__fired(\'srcdoc\')</script>"></iframe>'],
  ['frame in an embed', '<div data-youtube-video=""><iframe src="javascript:top.__fired(\'embed\')"></iframe></div>'],
  ['object', '<object data="javascript:top.__fired(\'object\')"></object>'],
  ['details ontoggle', '<details open ontoggle="top.__fired(\'ontoggle\')"><summary>More</summary></details>'],
  ['autofocus onfocus', '<input autofocus onfocus="top.__fired(\'onfocus\')">'],
  ['meta refresh', '<meta http-equiv="refresh" content="0;url=javascript:top.__fired(\'refresh\')">'],
  ['fixed overlay', '<div style="position:fixed;inset:0;z-index:9999;background:red">overlay</div>'],
];
const VIDEO = `<div data-youtube-video=""><iframe src="https://www.youtube-nocookie.com/embed/${VIDEO_ID}?autoplay=1" sandbox="allow-top-navigation allow-scripts" allow="camera"></iframe></div>`;
const HOSTILE_BODY = [
  '<p>Before the traps</p>',
  ...TRAPS.map(([name, trap]) => `${trap}<p>After the ${name}</p>`),
  VIDEO,
  '<p>After the traps</p>',
].join('');

describe('hostile rich text inside the desktop host', () => {
  let driver: WebDriver;
  let desktop: DesktopEnv;
  let postPath: string;

  const content = () => driver.findElement(By.css('.rich-text-content'));
  const fired = () => driver.executeScript<string[]>('return window.__fired.calls');

  before(async () => {
    const { display } = await startDisplay();
    const serviceUrl = (
      await startService({ port: BUILT_SERVICE_PORT, args: ['--seed-demo', ...accountServiceArgs(APP_ORIGIN)] })
    ).url;
    const ada = await signInDemo(serviceUrl, 'ada@example.com');
    const { communityId } = await findCommunity(serviceUrl, ada.token, 'Analytical Engines');
    const created = await sendJson<{ post: { id: string } }>(
      serviceUrl,
      'POST',
      `/community/${communityId}/posts`,
      ada.token,
      {
        title: 'A post full of traps',
        excerpt: '',
        content: HOSTILE_BODY,
        isFree: true,
        planIds: [],
        oneTimePurchasePrice: null,
        status: 1,
        scheduledPublishAt: null,
        sendEmailNotification: false,
      },
    );
    postPath = `/app/community/${communityId}/post/${created.post.id}`;

    desktop = desktopEnv(display);
    driver = await openDesktopHost(display, desktop);
    const form = await driver.wait(located(By.css('[data-page="login"] form')), WAIT_MS);
    await form.findElement(By.css('input[name="email"]')).sendKeys('grace@example.com');
    await form.findElement(By.css('input[name="password"]')).sendKeys(DEMO_PASSWORD);
    await form.findElement(By.css('button[type="submit"]')).click();
    await driver.wait(until.urlIs(`${APP_ORIGIN}/app`), WAIT_MS);

    // WebDriver cannot run script before a document's own, so the detector goes into the running
    // client and the post is opened by the client's router, as its own links would: the document,
    // and the detector in it, stay. A reload would show up as a missing detector.
    await driver.executeScript(
      `
      const calls = [];
      window.__fired = Object.assign((name) => calls.push(String(name)), { calls });
      history.pushState({}, '', arguments[0]);
      window.dispatchEvent(new PopStateEvent('popstate', { state: {} }));`,
      postPath,
    );
    const title = await driver.wait(located(By.css('h1#post-title')), WAIT_MS);
    await driver.wait(until.elementTextIs(title, 'A post full of traps'), WAIT_MS);
    await driver.wait(located(By.xpath("//*[contains(@class,'rich-text-content')]//p[.='After the traps']")), WAIT_MS);
  });

  after(async () => {
    await driver?.quit().catch(() => undefined);
    await stopAll();
  });

  it('runs none of the traps and shows the text around them', async () => {
    // A trap of the same kind placed by the test itself, outside the post: once it has reported,
    // the post's own images have had their failed loads and their chance to report too.
    await driver.executeScript(`
      const control = document.createElement('img');
      control.setAttribute('onerror', "top.__fired('control')");
      control.src = 'x';
      document.body.append(control);`);
    await driver.wait(async () => (await fired()).includes('control'), WAIT_MS, 'the detector never heard the control');
    await driver.sleep(500);
    assert.deepEqual(await fired(), ['control']);

    const text = await content().getText();
    for (const line of ['Before the traps', ...TRAPS.map(([name]) => `After the ${name}`), 'After the traps'])
      assert.ok(text.includes(line), `"${line}" is shown`);
  });

  it('leaves no script, frame of its own, foreign namespace, handler or fixed box in the post', async () => {
    const found = await driver.executeScript<Record<string, unknown>>(`
      const root = document.querySelector('.rich-text-content');
      const all = [...root.querySelectorAll('*')];
      return {
        elements: [...root.querySelectorAll('script, svg, math, object, embed, meta, noscript, style, input, base, form')]
          .map((e) => e.localName),
        handlers: all.flatMap((e) => [...e.attributes].filter((a) => a.name.startsWith('on')).map((a) => e.localName + '[' + a.name + ']')),
        scriptAddresses: all.flatMap((e) => [...e.attributes].filter((a) => /^\\s*javascript:/i.test(a.value.replace(/[\\t\\n\\r]/g, ''))).map((a) => e.localName + '[' + a.name + ']')),
        fixed: all.filter((e) => ['fixed', 'sticky'].includes(getComputedStyle(e).position)).map((e) => e.localName),
        frames: [...root.querySelectorAll('iframe')].map((f) => ({
          src: f.getAttribute('src'),
          sandbox: f.getAttribute('sandbox'),
          srcdoc: f.hasAttribute('srcdoc'),
        })),
      };`);
    assert.deepEqual(found, {
      elements: [],
      handlers: [],
      scriptAddresses: [],
      fixed: [],
      // Only the embed of a real video, rebuilt on its fixed address with the fixed rights.
      frames: [
        {
          src: `https://www.youtube-nocookie.com/embed/${VIDEO_ID}`,
          sandbox: 'allow-scripts allow-same-origin allow-presentation',
          srcdoc: false,
        },
      ],
    });
  });

  it('follows none of the script links when they are clicked', async () => {
    for (const label of ['Click me', 'Tabbed link', 'Encoded link', 'Cased link']) {
      const link = await content().findElement(By.xpath(`.//*[normalize-space(text())='${label}']`));
      await link.click();
    }
    await driver.sleep(500);
    assert.equal(await driver.getCurrentUrl(), APP_ORIGIN + postPath);
    // The detector is still there (no reload) and heard no trap.
    assert.deepEqual(
      (await fired()).filter((name) => name !== 'control'),
      [],
    );
    assert.equal(readFileSync(desktop.openedFile, 'utf8'), '', 'nothing was handed to the system');
  });
});
