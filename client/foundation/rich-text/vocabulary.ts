import { imageAddress, linkAddress } from './rich-text-addresses';
import { StyleProperty, cleanStyle, isPlainColour } from './style-declarations';
import { EMBED_MARKER } from './video-embed';

/**
 * What stored rich text may contain: the elements the editor and its Markdown paste write, and
 * for each the attributes it keeps with the values they may take. Everything else is removed.
 *
 * A rule takes an attribute's value and answers the value to keep (possibly rewritten into our
 * own form) or null to drop the attribute.
 */
export type AttributeRule = (value: string) => string | null;

/** Alignment classes of images, as the editor's image menu sets them. */
export const IMAGE_ALIGN_CLASSES = ['img-align-left', 'img-align-center', 'img-align-right', 'img-align-full'];

const NUMBER = /^\d{1,5}$/;
// A size as the image menu and the resize handles store it: pixels, a percentage or "auto".
const SIZE = /^(?:\d{1,5}(?:\.\d{1,4})?(?:px|%)?|auto)$/i;
// Column widths of a table cell: one pixel count per column it spans.
const COLUMN_WIDTHS = /^\d{1,5}(?:,\d{1,5})*$/;

const oneOf =
  (...values: string[]): AttributeRule =>
  (value) =>
    values.includes(value) ? value : null;
const matching =
  (pattern: RegExp): AttributeRule =>
  (value) =>
    pattern.test(value) ? value : null;
const styleOf =
  (...properties: StyleProperty[]): AttributeRule =>
  (value) =>
    cleanStyle(value, properties);
const anyText: AttributeRule = (value) => value;
// A boolean attribute: present or not, whatever was written as its value.
const present: AttributeRule = () => '';
const classes: AttributeRule = (value) => {
  const kept = value.split(/\s+/).filter((name) => IMAGE_ALIGN_CLASSES.includes(name));
  return kept.length > 0 ? kept.join(' ') : null;
};

const BLOCK_ALIGNMENT = { style: styleOf('text-align') };
const CELL = { colspan: matching(NUMBER), rowspan: matching(NUMBER), colwidth: matching(COLUMN_WIDTHS) };

/** Every element stored rich text may contain, with the attributes each keeps. */
export const VOCABULARY: Readonly<Record<string, Readonly<Record<string, AttributeRule>>>> = {
  p: BLOCK_ALIGNMENT,
  // The editor writes h2 and h3; Markdown paste writes every level.
  h1: BLOCK_ALIGNMENT,
  h2: BLOCK_ALIGNMENT,
  h3: BLOCK_ALIGNMENT,
  h4: BLOCK_ALIGNMENT,
  h5: BLOCK_ALIGNMENT,
  h6: BLOCK_ALIGNMENT,
  strong: {},
  em: {},
  u: {},
  s: {},
  sup: {},
  sub: {},
  code: {},
  pre: {},
  blockquote: {},
  hr: {},
  br: {},
  span: { style: styleOf('color') },
  // A highlight keeps no text colour of its own: its pastel background needs the dark text a
  // highlight is drawn with by default, whichever theme is on.
  mark: { 'data-color': (value) => (isPlainColour(value) ? value : null), style: styleOf('background-color') },
  // `rel` and `target` are set by the sanitiser itself, whatever was stored.
  a: { href: linkAddress },
  ul: { 'data-type': oneOf('taskList') },
  ol: {},
  li: { 'data-type': oneOf('taskItem'), 'data-checked': oneOf('true', 'false') },
  // A task item's checkbox; the sanitiser removes every other kind of input and disables this one.
  label: {},
  input: { type: (value) => (value.toLowerCase() === 'checkbox' ? 'checkbox' : null), checked: present },
  // A plain div holds a task item's text; one marked as an embed is rebuilt by the sanitiser.
  div: { [EMBED_MARKER]: present },
  table: { style: styleOf('width') },
  colgroup: {},
  col: { style: styleOf('width') },
  thead: {},
  tbody: {},
  tr: {},
  th: CELL,
  td: CELL,
  img: {
    src: imageAddress,
    alt: anyText,
    title: anyText,
    class: classes,
    width: matching(NUMBER),
    height: matching(NUMBER),
    'data-width': matching(SIZE),
    'data-height': matching(SIZE),
    'data-align': oneOf('left', 'center', 'right', 'full'),
    style: styleOf('width', 'height'),
  },
};

/** Elements removed with everything inside them, not just unwrapped: their content is not text to show. */
export const REMOVED_WITH_CONTENT = [
  'script',
  'style',
  'iframe',
  'frame',
  'frameset',
  'object',
  'embed',
  'applet',
  'form',
  'button',
  'select',
  'textarea',
  'meta',
  'link',
  'base',
  'svg',
  'math',
  'template',
  'noscript',
  'title',
];
