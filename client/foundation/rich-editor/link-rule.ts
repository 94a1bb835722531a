/**
 * The one rule for which addresses may become links in the editor: the link prompt, links that
 * are typed or pasted (found by the autolinker), links in pasted HTML and links in pasted
 * Markdown all pass through it. It is an allow-list, not a list of known-bad schemes, so a
 * scheme nobody thought of (an app launcher, a file share, "ftp:") never becomes a link.
 */

// A scheme as an address writes it: a letter, then letters, digits, "+", "." or "-", then ":".
const SCHEME = /^([a-z][a-z0-9+.-]*):/i;
const LINK_SCHEMES = new Set(['http', 'https', 'mailto']);

/**
 * The address a link gets for what the user wrote, or null when it may not become a link.
 * The value is trimmed; one without a scheme is taken as a web address and gets "https://".
 * An allowed value is kept as written (a "MAILTO:" address stays upper case), but it must be an
 * address the browser can parse, so what the link opens is what was checked here.
 */
export function linkTarget(value: string | null | undefined): string | null {
  const address = (value ?? '').trim();
  if (!address) return null;
  const scheme = SCHEME.exec(address)?.[1];
  if (scheme !== undefined && !LINK_SCHEMES.has(scheme.toLowerCase())) return null;
  const target = scheme === undefined ? `https://${address}` : address;
  return URL.canParse(target) ? target : null;
}
