import { chromium } from 'playwright-core';
import type { BrowserContext, Page } from 'playwright-core';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** The API base the local client build was made for. */
export const BUILT_API_ORIGIN = 'http://127.0.0.1:5080';

// Playwright adds "--headless" itself when asked for a headless browser.
const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

/**
 * Starts the system's Chromium with a fresh profile. Requests the client sends to the API
 * address it was built with are sent to the given service instead, so that every test file
 * can have a service of its own on a free port.
 */
export async function openBrowser(serviceUrl: string): Promise<{ context: BrowserContext; page: Page }> {
  const profile = mkdtempSync(join(tmpdir(), 'cloverhub-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_FLAGS,
  });
  await context.route(`${BUILT_API_ORIGIN}/**`, (route) =>
    route.continue({ url: serviceUrl + route.request().url().slice(BUILT_API_ORIGIN.length) }),
  );
  const page = context.pages()[0] ?? (await context.newPage());
  return { context, page };
}
