/**
 * Which addresses stored rich text may point at. Posts, lessons and descriptions are written by
 * community owners and members, so every address is judged by the browser's own URL parser (the
 * one that will follow it), never by looking at its text: tabs, line breaks, entities and mixed
 * case in "java\tscript:" are gone by the time the scheme is read.
 *
 * Only absolute addresses are taken. A relative one would resolve against wherever the client is
 * loaded from: the host's private scheme in the desktop window, the public site in a browser,
 * where "//elsewhere" becomes another site. The editor and the upload service only ever store
 * absolute addresses. The parsed form is what is kept, so what was judged is what is used.
 */

const LINK_PROTOCOLS = new Set(['http:', 'https:', 'mailto:']);
const WEB_PROTOCOLS = new Set(['http:', 'https:']);
// Raster formats only: an SVG image can carry script and links of its own.
const INLINE_IMAGE_TYPES = new Set(['image/png', 'image/jpeg', 'image/gif', 'image/webp']);

/** The address a link may open (http, https or mailto), parsed; null for anything else. */
export function linkAddress(value: string | null | undefined): string | null {
  const url = absolute(value);
  return url && LINK_PROTOCOLS.has(url.protocol) ? url.href : null;
}

/** The address an image may load (http, https, or inline PNG, JPEG, GIF or WebP data), parsed; null otherwise. */
export function imageAddress(value: string | null | undefined): string | null {
  const url = absolute(value);
  if (!url) return null;
  if (WEB_PROTOCOLS.has(url.protocol)) return url.href;
  if (url.protocol !== 'data:') return null;
  // A data address's path is its media type, its parameters and then the data: "image/png;base64,...".
  const type = url.pathname.split(/[;,]/, 1)[0]!.trim().toLowerCase();
  return INLINE_IMAGE_TYPES.has(type) ? url.href : null;
}

function absolute(value: string | null | undefined): URL | null {
  return value && URL.canParse(value) ? new URL(value) : null;
}
