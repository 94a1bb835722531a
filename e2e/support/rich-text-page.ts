import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import type { Browser, BrowserContext, Page } from 'playwright-core';

// The rich text harness runs the client's own sources in Chromium. They are compiled the way
// the client's unit tests are (Angular's just-in-time transform, which declares signal inputs
// and lowers decorators) and bundled with the client's esbuild, on a made-up origin that the
// page's requests never leave: every other address fails at once, as an image or frame from
// elsewhere would when offline.
const clientDir = fileURLToPath(new URL('../../client/', import.meta.url));
const entry = fileURLToPath(new URL('./rich-text-harness/harness-entry.ts', import.meta.url));
const clientRequire = createRequire(`${clientDir}package.json`);

/** Where the harness page is served from. */
export const HARNESS_ORIGIN = 'http://rich-text.test';

// Defined before any content exists, so that every payload that runs is written down. Opening
// a window is recorded rather than done.
const DETECTOR = `
  window.__firedIds = [];
  window.__fired = (id) => window.__firedIds.push(String(id));
  for (const name of ['alert', 'confirm', 'prompt', 'print']) window[name] = (m) => window.__firedIds.push(name + ':' + m);
  window.__opened = [];
  window.open = (...args) => { window.__opened.push(args); return null; };
`;

const PAGE = `<!doctype html>
<html lang="en">
  <head>
    <meta charset="utf-8">
    <title>loading</title>
    <link rel="stylesheet" href="/global.css">
    <script>${DETECTOR}</script>
    <script type="module" src="/harness.js"></script>
  </head>
  <body><main id="out" style="height: 100vh; overflow: auto"></main></body>
</html>`;

interface TypeScriptModule {
  createProgram(roots: string[], options: Record<string, unknown>): TsProgram;
  ScriptTarget: { ES2022: number };
  ModuleKind: { ESNext: number };
  ModuleResolutionKind: { Bundler: number };
}
interface TsProgram {
  emit(
    target: undefined,
    write: (
      name: string,
      text: string,
      bom: boolean,
      onError: unknown,
      sources?: readonly { fileName: string }[],
    ) => void,
    cancel: undefined,
    declarationsOnly: boolean,
    transformers: { before: unknown[] },
  ): void;
}
interface EsbuildModule {
  build(options: Record<string, unknown>): Promise<{ outputFiles: { text: string }[] }>;
}

/** The harness sources compiled for just-in-time use: JavaScript by TypeScript file. */
async function compileJit(): Promise<Map<string, string>> {
  const ts = clientRequire('typescript') as TypeScriptModule;
  const compilerCli = await import(pathToFileURL(clientRequire.resolve('@angular/compiler-cli')).href);
  const program = ts.createProgram([entry], {
    target: ts.ScriptTarget.ES2022,
    module: ts.ModuleKind.ESNext,
    moduleResolution: ts.ModuleResolutionKind.Bundler,
    experimentalDecorators: true,
    useDefineForClassFields: false,
    isolatedModules: true,
    skipLibCheck: true,
    noEmitOnError: false,
    types: [],
  });
  const compiled = new Map<string, string>();
  program.emit(
    undefined,
    (_name, text, _bom, _onError, sources) => {
      for (const source of sources ?? []) compiled.set(source.fileName, text);
    },
    undefined,
    false,
    { before: [compilerCli.angularJitApplicationTransform(program)] },
  );
  return compiled;
}

let bundle: Promise<string> | undefined;

/** Bundles the harness once per run. */
export function richTextScript(): Promise<string> {
  bundle ??= (async () => {
    const compiled = await compileJit();
    const esbuild = clientRequire('esbuild') as EsbuildModule;
    const result = await esbuild.build({
      entryPoints: [entry],
      bundle: true,
      write: false,
      format: 'esm',
      platform: 'browser',
      target: 'es2022',
      nodePaths: [`${clientDir}node_modules`],
      loader: { '.css': 'text' },
      logLevel: 'error',
      plugins: [
        {
          name: 'angular-jit',
          setup(build: { onLoad: Function }) {
            build.onLoad({ filter: /\.ts$/ }, (args: { path: string }) => {
              const contents = compiled.get(args.path);
              return contents === undefined ? undefined : { contents, loader: 'js' };
            });
          },
        },
      ],
    });
    return result.outputFiles[0]!.text;
  })();
  return bundle;
}

/** A page with the harness loaded, in a context of its own; close the context when done. */
export async function openRichTextPage(browser: Browser): Promise<{ context: BrowserContext; page: Page }> {
  const [script, css] = await Promise.all([richTextScript(), readFile(`${clientDir}assets/styles/global.css`, 'utf8')]);
  const files: Record<string, { type: string; body: string }> = {
    '/': { type: 'text/html', body: PAGE },
    '/harness.js': { type: 'text/javascript', body: script },
    '/global.css': { type: 'text/css', body: css },
  };
  const context = await browser.newContext();
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    const file = url.origin === HARNESS_ORIGIN ? files[url.pathname] : undefined;
    return file ? route.fulfill({ contentType: file.type, body: file.body }) : route.abort();
  });
  const page = await context.newPage();
  await page.goto(`${HARNESS_ORIGIN}/`);
  await page.waitForFunction(() => document.title === 'ready');
  return { context, page };
}
