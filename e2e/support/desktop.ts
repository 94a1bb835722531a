import { Builder } from 'selenium-webdriver';
import type { WebDriver } from 'selenium-webdriver';
import { paths } from './paths.ts';
import { freePort, startProcess } from './processes.ts';

/**
 * Starts WebKitWebDriver on the given display and opens a session on the desktop host. The
 * driver launches the host itself; the automation variable is what lets the host accept it.
 */
export async function openDesktopHost(display: string): Promise<WebDriver> {
  const port = await freePort();
  startProcess('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, DISPLAY: display, CLOVERHUB_ALLOW_AUTOMATION: '1' },
  });
  await waitForStatus(`http://127.0.0.1:${port}/status`);
  return new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'Cloverhub',
      'webkitgtk:browserOptions': { binary: paths.host, args: [] },
    })
    .build();
}

async function waitForStatus(url: string): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (Date.now() < deadline) {
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`WebKitWebDriver did not answer at ${url}`);
}
