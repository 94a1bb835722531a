// Size of what the first page loads: the main script, every chunk it imports statically
// (transitively) and the style sheet, raw and Brotli-compressed at the quality the host uses.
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

let raw = 0;
let compressed = 0;
for (const file of initial) {
  const bytes = readFileSync(join(dir, file));
  raw += bytes.length;
  compressed += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
const kB = (n) => (n / 1000).toFixed(1);
console.log(
  `initial bundle: ${initial.size} files, ${kB(raw)} kB raw, ${kB(compressed)} kB Brotli (budget 400 kB raw)`,
);
