import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// The editor and its engine are large; they must reach a user only with a page that edits.
// Everything the client loads at start is what main.ts reaches through static imports; a page
// loaded by the router comes in through `import()`, which starts a chunk of its own.
const editorDir = dirname(fileURLToPath(import.meta.url));
const clientDir = resolve(editorDir, '..', '..');

// Static imports and re-exports, also spread over several lines, and bare imports; not `import()`.
const STATIC_IMPORT =
  /^\s*(?:import|export)\s(?:[^;'"]|'[^']*'|"[^"]*")*?\bfrom\s*['"]([^'"]+)['"]|^\s*import\s*['"]([^'"]+)['"]/gm;

function staticImports(source: string): string[] {
  return [...source.matchAll(STATIC_IMPORT)].map((match) => (match[1] ?? match[2])!);
}

function resolveModule(from: string, specifier: string): string | null {
  const base = resolve(dirname(from), specifier);
  return [`${base}.ts`, join(base, 'index.ts')].find((file) => existsSync(file)) ?? null;
}

/** The client's files and packages that main.ts reaches without `import()`. */
function eagerGraph(entry: string): { files: Set<string>; packages: Set<string> } {
  const files = new Set<string>();
  const packages = new Set<string>();
  const pending = [entry];
  while (pending.length > 0) {
    const file = pending.pop()!;
    if (files.has(file)) continue;
    files.add(file);
    for (const specifier of staticImports(readFileSync(file, 'utf8'))) {
      if (!specifier.startsWith('.')) {
        packages.add(specifier);
        continue;
      }
      const target = resolveModule(file, specifier);
      if (target) pending.push(target);
    }
  }
  return { files, packages };
}

describe('loading the editor', () => {
  it.each([
    ['a named import', "import { RichEditor } from './rich-editor';", ['./rich-editor']],
    ['an import over several lines', "import {\n  A,\n  B,\n} from '@tiptap/core';", ['@tiptap/core']],
    ['a re-export', "export { RichEditor } from '../rich-editor/rich-editor';", ['../rich-editor/rich-editor']],
    ['a bare import', "import './styles';", ['./styles']],
    ['a lazily loaded page', "loadComponent: () => import('./post-editor').then((m) => m.PostEditor),", []],
    ['an exported constant', "export const x = 'from';\nconst y = 1;", []],
  ])('tells %s apart', (_case, source, found) => {
    expect(staticImports(source)).toEqual(found);
  });

  it('is out of everything the client loads at start', () => {
    const { files, packages } = eagerGraph(join(clientDir, 'main.ts'));
    expect(files).toContain(join(clientDir, 'foundation', 'app-routes.ts'));
    const editorFiles = [...files].filter((file) => !relative(editorDir, file).startsWith('..'));
    expect(editorFiles).toEqual([]);
    expect([...packages].filter((name) => name.startsWith('@tiptap/'))).toEqual([]);
  });
});
