// Size of what the first page loads: the main script, every chunk it imports statically
// (transitively) and the style sheet, raw and Brotli-compressed at the quality the host uses.
// Then the signed-in shell's own chunk, which loads only after sign-in.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const dir = process.argv[2];
const files = readdirSync(dir);
const main = files.find((f) => /^main-.*\.js$/.test(f));
const initial = new Set();
const pending = [main];
while (pending.length) {
  const file = pending.pop();
  if (initial.has(file)) continue;
  initial.add(file);
  const text = readFileSync(join(dir, file), 'utf8');
  // Static imports only: dynamic ones are written import("./chunk-...") and load later.
  for (const match of text.matchAll(/(?:from|import)\s*["']\.\/([^"']+\.js)["']/g)) pending.push(match[1]);
}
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
