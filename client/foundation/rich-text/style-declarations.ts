/**
 * The inline styles stored rich text may keep: a handful of properties with plain values. A
 * stored style is cut into declarations the way CSS reads it, each declaration is checked
 * against a strict grammar for its property, and only the declarations that pass are written
 * back, in a form of our own. Nothing is ever deleted from inside a value: a value either
 * matches its grammar whole or the declaration goes, so "url(", "expression(", "var(", escapes,
 * comments and "!important" cannot survive by being split or disguised.
 */

/** A property stored rich text may set inline. */
export type StyleProperty = 'text-align' | 'color' | 'background-color' | 'width' | 'height';

const HEX_COLOUR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
// Only digits, points, percent signs and separators between the parentheses.
const RGB_COLOUR = /^rgba?\(\s*[\d.]+%?(?:\s*[,/\s]\s*[\d.]+%?){2,3}\s*\)$/i;
const NAMED_COLOUR = /^[a-z]{3,20}$/i;
const LENGTH = /^(?:0|\d{1,5}(?:\.\d{1,4})?(?:px|%|em)|auto)$/i;
const ALIGNMENT = /^(?:left|center|right|justify)$/i;

/** A colour as the editor writes it: "#" hex, rgb() or rgba() with plain numbers, or a named colour. */
export function isPlainColour(value: string): boolean {
  return HEX_COLOUR.test(value) || RGB_COLOUR.test(value) || NAMED_COLOUR.test(value);
}

const GRAMMAR: Record<StyleProperty, (value: string) => boolean> = {
  'text-align': (value) => ALIGNMENT.test(value),
  color: isPlainColour,
  'background-color': isPlainColour,
  width: (value) => LENGTH.test(value),
  height: (value) => LENGTH.test(value),
};

/**
 * The declarations of `style` whose property is one of `allowed` and whose value is plain,
 * written as "property: value" and joined by "; "; null when none is left.
 */
export function cleanStyle(style: string, allowed: readonly StyleProperty[]): string | null {
  const kept: string[] = [];
  for (const declaration of declarations(style)) {
    const colon = declaration.indexOf(':');
    if (colon < 0) continue;
    const property = declaration.slice(0, colon).trim().toLowerCase() as StyleProperty;
    const value = declaration.slice(colon + 1).trim();
    if (allowed.includes(property) && GRAMMAR[property](value)) kept.push(`${property}: ${value}`);
  }
  return kept.length > 0 ? kept.join('; ') : null;
}

/**
 * The declarations of a style attribute. A semicolon inside a string, a comment or parentheses
 * does not end a declaration in CSS, so it does not end one here: otherwise a harmless-looking
 * piece could be cut out of a string or a url() and kept.
 */
function declarations(style: string): string[] {
  const found: string[] = [];
  let start = 0;
  let depth = 0;
  let quote: string | null = null;
  for (let at = 0; at < style.length; at++) {
    const char = style[at]!;
    if (quote !== null) {
      if (char === '\\') at++;
      else if (char === quote) quote = null;
    } else if (char === '\\') at++;
    else if (char === '"' || char === "'") quote = char;
    else if (char === '/' && style[at + 1] === '*') {
      const end = style.indexOf('*/', at + 2);
      at = end < 0 ? style.length : end + 1;
    } else if (char === '(') depth++;
    else if (char === ')') depth = Math.max(0, depth - 1);
    else if (char === ';' && depth === 0) {
      found.push(style.slice(start, at));
      start = at + 1;
    }
  }
  found.push(style.slice(start));
  return found;
}
