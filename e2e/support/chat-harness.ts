import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import type { Browser, BrowserContext, Page } from 'playwright-core';

// ChatService has no page of its own yet, so the tests run the client's own services in a
// small page bundled from the client sources, served under the service's origin so that the
// API and the hub are reached exactly as the client reaches them.
const clientDir = fileURLToPath(new URL('../../client/', import.meta.url));
const entry = fileURLToPath(new URL('./chat-harness/harness-entry.ts', import.meta.url));

const CHROMIUM_FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'];

interface EsbuildModule {
  build(options: Record<string, unknown>): Promise<{ outputFiles: { text: string }[] }>;
}

let bundle: Promise<string> | undefined;

/** Bundles the harness page once per run. */
function harnessScript(): Promise<string> {
  bundle ??= (async () => {
    const esbuild = createRequire(`${clientDir}package.json`)('esbuild') as EsbuildModule;
    const result = await esbuild.build({
      entryPoints: [entry],
      bundle: true,
      write: false,
      format: 'esm',
      platform: 'browser',
      target: 'es2022',
      tsconfig: `${clientDir}tsconfig.json`,
      nodePaths: [`${clientDir}node_modules`],
      logLevel: 'error',
      plugins: [
        {
          name: 'harness-settings',
          setup(build: { onResolve: Function; onLoad: Function }) {
            build.onResolve({ filter: /\/settings\/settings$/ }, (args: { path: string }) => ({
              path: args.path,
              namespace: 'harness-settings',
            }));
            build.onLoad({ filter: /.*/, namespace: 'harness-settings' }, () => ({
              loader: 'js',
              contents: `export const settings = {
                production: false,
                apiUrl: location.origin + '/api',
                hubUrl: location.origin + '/hubs/chat',
                productDomain: 'cloverhub.com',
                publicSiteOrigin: 'https://cloverhub.com',
                paymentPublishableKey: '',
                errorReporting: { web: '', desktop: '', mobile: '' },
              };`,
            }));
          },
        },
      ],
    });
    return result.outputFiles[0]!.text;
  })();
  return bundle;
}

/** A signed-in client: the client's ChatService and ApiService in a page of their own. */
export class ChatClient {
  readonly context: BrowserContext;
  readonly page: Page;

  private constructor(context: BrowserContext, page: Page) {
    this.context = context;
    this.page = page;
  }

  /** Opens a harness page in a fresh browser context (its own storage) under the service's origin. */
  static async open(browser: Browser, serviceUrl: string): Promise<ChatClient> {
    const script = await harnessScript();
    const context = await browser.newContext();
    const page = await context.newPage();
    // Any document of the service's origin will do as the harness's home. Request routing is
    // not used for it: while a route is set, the browser's WebSocket handshakes never leave.
    await page.goto(`${serviceUrl}/health`);
    await page.addScriptTag({ content: script, type: 'module' });
    await page.waitForFunction(() => document.title === 'ready');
    return new ChatClient(context, page);
  }

  /** Runs a harness operation in the page. */
  run<T>(operation: string, ...args: unknown[]): Promise<T> {
    return this.page.evaluate(
      ([name, values]) =>
        (window as unknown as Record<string, Record<string, (...a: unknown[]) => unknown>>)['chatHarness']![name]!(
          ...values,
        ),
      [operation, args] as const,
    ) as Promise<T>;
  }

  /** Waits until a condition on the page holds, polling. */
  async until<T>(operation: string, test: (value: T) => boolean, what: string, timeoutMs = 20_000): Promise<T> {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.run<T>(operation);
      if (test(value)) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last value ${JSON.stringify(value)}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async close(): Promise<void> {
    await this.context.close();
  }
}

/** Starts the system's Chromium for harness pages. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS });
}
