import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import type { WebDriver } from 'selenium-webdriver';

const require = createRequire(import.meta.url);
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

/** The rule sets a page must meet: WCAG 2.0 to 2.2, levels A and AA. */
const WCAG_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

interface Violation {
  id: string;
  impact: string | null;
  help: string;
  nodes: { target: unknown[]; html: string }[];
}

/**
 * The critical and serious accessibility violations of what the page shows now, one line each
 * ("rule: help (targets)"), so that a failing assertion says what to fix.
 */
export async function seriousViolations(page: Page): Promise<string[]> {
  const installed = await page.evaluate(() => 'axe' in window);
  // Evaluated through the debugging protocol, which the page's content security policy does not govern.
  if (!installed) await page.evaluate(AXE_SOURCE);
  const violations = await page.evaluate(async (tags) => {
    const axe = (
      window as unknown as {
        axe: { run: (context: Document, options: object) => Promise<{ violations: Violation[] }> };
      }
    ).axe;
    const result = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return result.violations;
  }, WCAG_TAGS);
  return serious(violations);
}

/** The same check inside the desktop host, through its WebDriver session. */
export async function seriousViolationsIn(driver: WebDriver): Promise<string[]> {
  if (!(await driver.executeScript<boolean>('return "axe" in window'))) await driver.executeScript(AXE_SOURCE);
  const violations = await driver.executeAsyncScript<Violation[]>(
    `const done = arguments[arguments.length - 1];
     window.axe.run(document, { runOnly: { type: 'tag', values: arguments[0] } })
       .then((result) => done(result.violations), (error) => done([{ id: 'axe-failed', impact: 'critical', help: String(error), nodes: [] }]));`,
    WCAG_TAGS,
  );
  return serious(violations);
}

function serious(violations: readonly Violation[]): string[] {
  return violations
    .filter((v) => v.impact === 'critical' || v.impact === 'serious')
    .map(
      (v) =>
        `${v.id}: ${v.help} (${v.nodes.map((n) => `${JSON.stringify(n.target)} ${n.html.slice(0, 160)}`).join(', ')})`,
    );
}

/** One address of the client's route table, as the accessibility walk visits it. */
export interface TableRoute {
  /** The full path pattern, such as "app/community/:id/inbox"; "" is the start page. */
  readonly path: string;
  /** Shown only to a signed-in user (under a route with authGuard). */
  readonly signedIn: boolean;
  /** Shown only to a signed-out visitor (guestGuard). */
  readonly guest: boolean;
  /** Needs the platform operator's rights. */
  readonly operator: boolean;
  /** The page, or the area around it, is still the title-only placeholder. */
  readonly placeholder: boolean;
}

const ROUTE_TABLE = fileURLToPath(new URL('../../client/foundation/app-routes.ts', import.meta.url));

/**
 * The pages of the client's route table, read from its source so that a new page is walked as
 * soon as it has a route. Redirects and the catch-all are left out.
 */
export function readRouteTable(source: string = readFileSync(ROUTE_TABLE, 'utf8')): TableRoute[] {
  const text = source.replace(/^\s*\/\/.*$/gm, '');
  const named = new Map<string, string>();
  for (const match of text.matchAll(/const (\w+): Routes = \[/g)) {
    named.set(match[1]!, bracketed(text, match.index + match[0].length - 1));
  }
  const routes: TableRoute[] = [];
  const walk = (body: string, parent: string, inherited: Omit<TableRoute, 'path'>) => {
    for (const element of topLevel(body)) {
      if (element.startsWith('plain(')) {
        const path = /^plain\('([^']*)'/.exec(element)![1]!;
        routes.push({ ...inherited, path: join(parent, path), placeholder: true });
        continue;
      }
      const childrenAt = element.search(/\bchildren:\s*/);
      let children: string | null = null;
      let own = element;
      if (childrenAt >= 0) {
        const rest = element.slice(childrenAt).replace(/^children:\s*/, '');
        children = rest.startsWith('[') ? bracketed(rest, 0) : (named.get(/^\w+/.exec(rest)![0]) ?? '');
        own = element.slice(0, childrenAt) + (rest.startsWith('[') ? rest.slice(children.length + 2) : '');
      }
      const path = /\bpath:\s*'([^']*)'/.exec(own)?.[1];
      if (path === undefined || path === '**' || /\bredirectTo:/.test(own)) continue;
      const flags = {
        signedIn: inherited.signedIn || /\bauthGuard\b/.test(own),
        guest: inherited.guest || /\bguestGuard\b/.test(own),
        operator: inherited.operator || /\bmasterAdminGuard\b/.test(own),
        placeholder: inherited.placeholder || /plain-page|plain-shell-page|\bshell\(/.test(own),
      };
      const full = join(parent, path);
      if (children !== null) walk(children, full, flags);
      else routes.push({ ...flags, path: full });
    }
  };
  walk(named.get('appRoutes') ?? '', '', { signedIn: false, guest: false, operator: false, placeholder: false });
  return routes;
}

/**
 * The address of a route with its parameters filled in. A parameter is looked up as
 * "segment/:name" (the segment before it) and then as ":name"; one with no value is an error,
 * so that a new page with a new parameter gets its demo value here.
 */
export function routeAddress(path: string, values: Readonly<Record<string, string>>): string {
  const segments = path.split('/');
  return (
    '/' +
    segments
      .map((segment, i) => {
        if (!segment.startsWith(':')) return segment;
        const value = values[`${segments[i - 1]}/${segment}`] ?? values[segment];
        if (value === undefined) throw new Error(`no demo value for ${segment} in "${path}"`);
        return encodeURIComponent(value);
      })
      .join('/')
  );
}

function join(parent: string, path: string): string {
  return [parent, path].filter(Boolean).join('/');
}

/** The text between the bracket at `open` and its partner. */
function bracketed(text: string, open: number): string {
  let depth = 0;
  let quote = '';
  for (let i = open; i < text.length; i++) {
    const c = text[i]!;
    if (quote) {
      if (c === '\\') i++;
      else if (c === quote) quote = '';
    } else if (c === "'" || c === '"' || c === '`') quote = c;
    else if ('([{'.includes(c)) depth++;
    else if (')]}'.includes(c) && --depth === 0) return text.slice(open + 1, i);
  }
  throw new Error('unbalanced brackets in the route table');
}

/** The comma-separated items of an array's text, trimmed, without empty ones. */
function topLevel(body: string): string[] {
  const items: string[] = [];
  let depth = 0;
  let quote = '';
  let start = 0;
  for (let i = 0; i < body.length; i++) {
    const c = body[i]!;
    if (quote) {
      if (c === '\\') i++;
      else if (c === quote) quote = '';
    } else if (c === "'" || c === '"' || c === '`') quote = c;
    else if ('([{'.includes(c)) depth++;
    else if (')]}'.includes(c)) depth--;
    else if (c === ',' && depth === 0) {
      items.push(body.slice(start, i).trim());
      start = i + 1;
    }
  }
  items.push(body.slice(start).trim());
  return items.filter(Boolean);
}

/** The WCAG contrast ratio of two opaque CSS colours given as "rgb(r, g, b)" or "#rrggbb". */
export function contrastRatio(first: string, second: string): number {
  const [a, b] = [luminance(first), luminance(second)];
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

function luminance(colour: string): number {
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
  const parts = hex
    ? hex.slice(1).map((part) => parseInt(part, 16))
    : (/^rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(colour)?.slice(1).map(Number) ?? []);
  if (parts.length !== 3) throw new Error(`not an opaque colour: ${colour}`);
  const [r, g, b] = parts.map((value) => {
    const share = value / 255;
    return share <= 0.03928 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r! + 0.7152 * g! + 0.0722 * b!;
}
