// Size of what the first page loads: the main script, every chunk it imports statically
// (transitively) and the style sheet, raw and Brotli-compressed at the quality the host uses.
// Then the signed-in shell's own chunk, which loads only after sign-in, and the rich-text
// editor's code, which must stay out of the first page.
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

const dir = process.argv[2];
const files = readdirSync(dir);
const main = files.find((f) => /^main-.*\.js$/.test(f));

/** The chunk and every chunk it imports statically, transitively. */
function staticClosure(start) {
  const found = new Set();
  const pending = [start];
  while (pending.length) {
    const file = pending.pop();
    if (found.has(file)) continue;
    found.add(file);
    const text = readFileSync(join(dir, file), 'utf8');
    // Static imports only: dynamic ones are written import("./chunk-...") and load later.
    for (const match of text.matchAll(/(?:from|import)\s*["']\.\/([^"']+\.js)["']/g)) pending.push(match[1]);
  }
  return found;
}
const initial = staticClosure(main);
for (const f of files) if (/^styles-.*\.css$/.test(f)) initial.add(f);

function sizes(names) {
  let raw = 0;
  let compressed = 0;
  for (const file of names) {
    const bytes = readFileSync(join(dir, file));
    raw += bytes.length;
    compressed += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { raw, compressed };
}
const kB = (n) => (n / 1000).toFixed(1);
const first = sizes(initial);
console.log(
  `initial bundle: ${initial.size} files, ${kB(first.raw)} kB raw, ${kB(first.compressed)} kB Brotli (budget 400 kB raw)`,
);

// The compiled component names its selector as a string literal.
const shellChunks = files.filter(
  (f) => /\.js$/.test(f) && /["'`]app-main["'`]/.test(readFileSync(join(dir, f), 'utf8')),
);
if (shellChunks.length !== 1) {
  console.error(`shell chunk: expected one chunk with the "app-main" selector in ${dir}, found ${shellChunks.length}`);
  process.exit(1);
}
const shell = sizes(shellChunks);
// Should the bundler ever pull the shell into the first page, the line says so.
const when = initial.has(shellChunks[0]) ? 'loaded with the first page' : 'lazy';
console.log(
  `shell chunk (${when}, ${shellChunks[0]}): ${kB(shell.raw)} kB raw, ${kB(shell.compressed)} kB Brotli; initial bundle ${kB(first.raw)} kB raw (target under 400 kB raw)`,
);

// The community pages' own chunks, found by their selectors like the shell's: each loads only
// when its route opens, and none may be in the first page.
const PAGES = ['app-discover', 'app-explore', 'app-my-communities', 'app-create-community', 'app-community-home'];
for (const selector of PAGES) {
  // The shell has a sidebar component of the same name as one page; the page is never in it.
  const declares = new RegExp(`selectors:\\[\\[["'\`]${selector}["'\`]\\]`);
  const chunks = files.filter(
    (f) => /\.js$/.test(f) && f !== shellChunks[0] && declares.test(readFileSync(join(dir, f), 'utf8')),
  );
  if (chunks.length === 0) {
    console.log(`page ${selector}: no chunk carries it`);
    continue;
  }
  const where = chunks.some((f) => initial.has(f)) ? 'IN THE INITIAL BUNDLE' : 'lazy';
  // What opening the page fetches once the first page and the shell are there.
  const loaded = new Set([...initial, ...staticClosure(shellChunks[0])]);
  const fetched = [...new Set(chunks.flatMap((f) => [...staticClosure(f)]))].filter((f) => !loaded.has(f));
  const own = sizes(chunks);
  const all = sizes(fetched);
  console.log(
    `page ${selector} (${where}, ${chunks.join(', ')}): own chunk ${kB(own.raw)} kB raw, ${kB(own.compressed)} kB Brotli; ` +
      `with the chunks it brings ${fetched.length} files, ${kB(all.raw)} kB raw, ${kB(all.compressed)} kB Brotli`,
  );
}

// The rich-text editor. No route loads it yet, so the app build has no chunk for it: it is bundled
// here on its own, the way its lazy chunk would be, with what the app has loaded by then (Angular,
// rxjs, tslib and the app's own modules outside the editor) left out. Its templates and styles
// go in as text; the app's compiled templates are somewhat larger, so this is a floor.
const root = fileURLToPath(new URL('..', import.meta.url));
const editorDir = join(root, 'client', 'foundation', 'rich-editor');
const { build } = createRequire(join(root, 'client', 'package.json'))('esbuild');
const inlineResources = {
  name: 'inline-resources',
  setup(builder) {
    builder.onLoad({ filter: /\.ts$/ }, (args) => {
      const read = (file) => JSON.stringify(readFileSync(join(dirname(args.path), file), 'utf8'));
      const contents = readFileSync(args.path, 'utf8')
        .replace(/templateUrl:\s*'([^']+)'/g, (_, file) => `template: ${read(file)}`)
        .replace(/styleUrl:\s*'([^']+)'/g, (_, file) => `styles: [${read(file)}]`)
        .replace(
          /styleUrls:\s*\[([^\]]*)\]/g,
          (_, list) => `styles: [${[...list.matchAll(/'([^']+)'/g)].map((m) => read(m[1])).join(', ')}]`,
        );
      return { contents, loader: 'ts' };
    });
  },
};
const leaveOut = {
  name: 'loaded-by-the-app',
  setup(builder) {
    builder.onResolve({ filter: /^(@angular\/|rxjs|tslib)/ }, (args) => ({ path: args.path, external: true }));
    builder.onResolve({ filter: /^\./ }, (args) => {
      const target = resolve(args.resolveDir, args.path);
      return relative(editorDir, target).startsWith('..') ? { path: args.path, external: true } : undefined;
    });
  },
};
const editor = await build({
  entryPoints: [join(editorDir, 'rich-editor.ts')],
  bundle: true,
  minify: true,
  format: 'esm',
  target: 'es2022',
  write: false,
  logLevel: 'silent',
  plugins: [leaveOut, inlineResources],
});
const editorCode = editor.outputFiles[0].contents;
const editorText = new TextDecoder().decode(editorCode);
const editorBrotli = brotliCompressSync(editorCode, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
console.log(
  `rich-text editor (no route loads it yet; its own esbuild bundle, not an app chunk): ${kB(editorCode.length)} kB raw minified, ${kB(editorBrotli)} kB Brotli`,
);

// Strings that only the editing engine holds, and that minifying leaves alone.
const ENGINE_MARKERS = ['ProseMirror-hideselection', 'Invalid content for node'];
const missing = ENGINE_MARKERS.filter((marker) => !editorText.includes(marker));
if (missing.length) {
  console.error(
    `editor engine check: the editor bundle lacks the marker(s) ${missing.join(', ')}; the check would prove nothing`,
  );
  process.exit(1);
}
const leaked = [...initial].filter((file) => {
  const text = readFileSync(join(dir, file), 'utf8');
  return ENGINE_MARKERS.some((marker) => text.includes(marker));
});
if (leaked.length) {
  console.error(
    `EDITOR ENGINE IN THE INITIAL BUNDLE: ${leaked.join(', ')} hold(s) its code; the first page now loads the editor`,
  );
  process.exit(1);
}
console.log(
  `  the initial bundle holds none of the editing engine (checked ${initial.size} files for ${ENGINE_MARKERS.map((m) => `"${m}"`).join(', ')})`,
);
