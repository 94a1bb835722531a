import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

// The foundation's pipeline, session and pages use the API layer, so an import of the
// foundation from here would make a cycle; what the API layer needs from it comes in through
// the tokens of api-environment.ts.
const apiDir = dirname(fileURLToPath(import.meta.url));
const foundationDir = resolve(apiDir, '..', 'foundation');

// Static imports and re-exports (also spread over several lines), bare imports and dynamic imports.
const SPECIFIER = /\b(?:from|import)\s*\(?\s*['"]([^'"]+)['"]/g;

/** The module specifiers of a source text. */
function specifiersOf(source: string): string[] {
  return [...source.matchAll(SPECIFIER)].map((match) => match[1]!);
}

/** The specifiers of a file in the API folder that lead into the foundation. */
function foundationImports(file: string, source: string): string[] {
  return specifiersOf(source).filter((specifier) => {
    if (!specifier.startsWith('.')) return false;
    const target = resolve(dirname(file), specifier);
    return target === foundationDir || target.startsWith(foundationDir + sep);
  });
}

describe('the API layer', () => {
  it.each([
    ['a named import', "import { User } from '../../foundation/session/user';", true],
    ['a type import over several lines', "import type {\n  User,\n} from '../../foundation/session/user';", true],
    ['a re-export', "export * from '../../foundation/http/skip-auth';", true],
    ['a bare import', "import '../../foundation/settings/settings';", true],
    ['a dynamic import', "const m = await import('../../foundation/session/auth-service');", true],
    ['a sibling of the API layer', "import { ApiResult } from './api-result';", false],
    ['a package', "import { inject } from '@angular/core';", false],
    ['a folder that only starts alike', "import { x } from '../../foundation-notes/x';", false],
  ])('tells %s apart', (_case, source, found) => {
    expect(foundationImports(join(apiDir, 'records', 'file.ts'), source).length > 0).toBe(found);
  });

  it('imports nothing from the foundation', () => {
    const files = readdirSync(apiDir, { recursive: true, encoding: 'utf8' })
      .filter((name) => name.endsWith('.ts'))
      .map((name) => join(apiDir, name));
    expect(files).toContain(join(apiDir, 'api-service.ts'));
    const offenders = files.flatMap((file) =>
      foundationImports(file, readFileSync(file, 'utf8')).map((specifier) => `${file}: ${specifier}`),
    );
    expect(offenders).toEqual([]);
  });
});
