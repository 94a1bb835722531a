/**
 * Video embeds in stored rich text. The editor stores an embed as a `div[data-youtube-video]`
 * holding a frame on the video host's privacy-enhanced address. Only the video's id is taken
 * from what is stored; the frame shown is built here, on the fixed address, with a sandbox and
 * fixed attributes, so a stored frame can never choose its own address, origin or rights.
 */

/** The attribute that marks an embed's container. */
export const EMBED_MARKER = 'data-youtube-video';

/** An id checked against the host's id pattern; only `embedVideoId` makes one. */
export type VideoId = string & { readonly checked: unique symbol };

const EMBED_ORIGIN = 'https://www.youtube-nocookie.com';
const EMBED_PATH = /^\/embed\/([A-Za-z0-9_-]{11})$/;

/** Size the editor gives every embed; the styles scale it down to narrow containers. */
export const EMBED_WIDTH = 640;
export const EMBED_HEIGHT = 360;

/**
 * The frame's fixed attributes. Scripts and its own origin are what the player needs; without
 * "allow-popups", "allow-top-navigation" and "allow-forms" it can neither open windows nor take
 * the client's page away.
 */
const FRAME_ATTRIBUTES: Readonly<Record<string, string>> = {
  width: String(EMBED_WIDTH),
  height: String(EMBED_HEIGHT),
  title: 'Embedded video',
  sandbox: 'allow-scripts allow-same-origin allow-presentation',
  allow: 'fullscreen; encrypted-media; picture-in-picture',
  referrerpolicy: 'strict-origin-when-cross-origin',
  loading: 'lazy',
};

/**
 * The video id of a stored embed address, or null when the address is not an embed on the
 * privacy-enhanced host. Its query (start time, player options) is not carried over.
 */
export function embedVideoId(address: string | null): VideoId | null {
  if (!address || !URL.canParse(address)) return null;
  const url = new URL(address);
  if (url.origin !== EMBED_ORIGIN || url.username || url.password) return null;
  return (EMBED_PATH.exec(url.pathname)?.[1] as VideoId | undefined) ?? null;
}

/** A new frame that plays the video with this id, made in `document`. */
export function videoFrame(document: Document, videoId: VideoId): HTMLIFrameElement {
  const frame = document.createElement('iframe');
  frame.setAttribute('src', `${EMBED_ORIGIN}/embed/${videoId}`);
  for (const [name, value] of Object.entries(FRAME_ATTRIBUTES)) frame.setAttribute(name, value);
  return frame;
}
