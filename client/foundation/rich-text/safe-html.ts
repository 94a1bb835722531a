import DOMPurify, { Config, DOMPurify as Purifier, UponSanitizeAttributeHookEvent } from 'dompurify';
import { REMOVED_WITH_CONTENT, VOCABULARY } from './vocabulary';
import { EMBED_MARKER, VideoId, embedVideoId, videoFrame } from './video-embed';

/**
 * Stored rich text made fit to show: `safeHtml` keeps the editor's vocabulary (`VOCABULARY`)
 * and nothing else, on DOMPurify's parser and tree walk.
 *
 * The result is a fragment of nodes that the caller appends as they are. It is never turned
 * back into a string: markup that parses one way here and another way when parsed again (the
 * "mutation" tricks with noscript, template, SVG and MathML) would otherwise come back to life.
 */

const LOG_TAG = '[RichText]';
const LINK_REL = 'noopener noreferrer';

const CONFIG = {
  ALLOWED_TAGS: Object.keys(VOCABULARY),
  ALLOWED_ATTR: [...new Set(Object.values(VOCABULARY).flatMap((rules) => Object.keys(rules)))],
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
  ADD_FORBID_CONTENTS: REMOVED_WITH_CONTENT,
  RETURN_DOM_FRAGMENT: true,
} as const satisfies Config;

// Which video each embed container asked for, noted while its stored frame is looked at and
// before DOMPurify removes that frame with every other.
const requestedVideos = new WeakMap<Element, VideoId>();

let purifier: Purifier | undefined;

/** The stored fragment's allowed content, as nodes to append; empty for an empty fragment. */
export function safeHtml(fragment: string | null | undefined): DocumentFragment {
  if (!fragment) return document.createDocumentFragment();
  purifier ??= createPurifier();
  // Without a usable DOM, DOMPurify hands its input back untouched; show nothing instead.
  if (!purifier.isSupported) {
    console.error(LOG_TAG, 'This browser cannot clean rich text; it is not shown');
    return document.createDocumentFragment();
  }
  // A fragment that leaves the parser no body (one that starts with a frameset) has nothing to show.
  const clean = purifier.sanitize(fragment, CONFIG) as DocumentFragment | null;
  if (!clean) return document.createDocumentFragment();
  rebuildEmbeds(clean);
  return clean;
}

function createPurifier(): Purifier {
  const instance = DOMPurify(window);
  instance.addHook('uponSanitizeElement', (node, event) => {
    if (event.tagName === 'iframe') noteRequestedVideo(node as Element);
    else if (event.tagName === 'input' && (node as Element).getAttribute('type')?.toLowerCase() !== 'checkbox') {
      // Only a task item's checkbox is content; any other field would take input or submit.
      (node as Element).remove();
    }
  });
  instance.addHook('uponSanitizeAttribute', keepAllowedAttribute);
  instance.addHook('afterSanitizeAttributes', (element) => {
    // Links open through the host bridge, never as a new window of the client's own.
    if (element.localName === 'a' && element.hasAttribute('href')) element.setAttribute('rel', LINK_REL);
    // A task list shows its items' state; ticking it here would change nothing stored.
    if (element.localName === 'input') element.setAttribute('disabled', '');
  });
  return instance;
}

function keepAllowedAttribute(element: Element, event: UponSanitizeAttributeHookEvent): void {
  const rules = VOCABULARY[element.localName];
  const rule = rules && Object.hasOwn(rules, event.attrName) ? rules[event.attrName] : undefined;
  const value = rule ? rule(event.attrValue) : null;
  if (value === null) event.keepAttr = false;
  else event.attrValue = value;
}

function noteRequestedVideo(frame: Element): void {
  const container = frame.parentElement;
  if (container?.localName !== 'div' || !container.hasAttribute(EMBED_MARKER) || requestedVideos.has(container)) return;
  const videoId = embedVideoId(frame.getAttribute('src'));
  if (videoId) requestedVideos.set(container, videoId);
}

// An embed container keeps only a frame of our own for the video it asked for; one that asked
// for nothing we show is removed whole rather than left as an empty box.
function rebuildEmbeds(fragment: DocumentFragment): void {
  for (const container of fragment.querySelectorAll(`div[${EMBED_MARKER}]`)) {
    const videoId = requestedVideos.get(container);
    if (videoId) container.replaceChildren(videoFrame(container.ownerDocument, videoId));
    else container.remove();
  }
}
