import { settings } from '../../../foundation/settings/settings';

/**
 * Which addresses written by other members the room view may open or show.
 *
 * Attachment and image addresses come from the message record, which any member can fill with
 * anything, so they are used only when they point at the service's own stored files. Anything
 * else is drawn as the file's name without a link, or not drawn at all.
 *
 * Links found in message text (any http, https or mailto address) stay links, but the view must
 * open them through the host bridge's browser opener (`DesktopBridgeService.openUrl`), never in
 * the client's own window: a page loaded there would run with the signed-in client's rights.
 */

// The service serves its stored files from its own origin, beside the API.
const SERVICE_BASE = settings.apiUrl.replace(/\/api\/?$/, '');
const SERVICE_ORIGIN = new URL(SERVICE_BASE).origin;
const SERVICE_PATH = new URL(SERVICE_BASE).pathname.replace(/\/$/, '');
const STORED_FILE_FOLDERS = ['/uploads/', '/videos/'].map((folder) => SERVICE_PATH + folder);

// A playback id becomes part of a path; anything but these characters could leave the folder.
const PLAYBACK_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** The attachment's address when it is one of the service's stored files, else null. */
export function attachmentHref(url: string | null | undefined): string | null {
  return storedFileAddress(url);
}

/** The image's address for `<img src>` when it is one of the service's stored files, else null. */
export function imageSrc(url: string | null | undefined): string | null {
  return storedFileAddress(url);
}

/** Where the service plays a processed video from, or null for an id that is not one. */
export function playbackUrl(playbackId: string | null | undefined): string | null {
  if (!playbackId || !PLAYBACK_ID.test(playbackId)) return null;
  return `${SERVICE_BASE}/videos/${encodeURIComponent(playbackId)}.mp4`;
}

// Only absolute addresses are taken: a relative one would resolve against wherever the client
// is loaded from. The parsed form is checked and returned, so "..", backslashes and encoded
// dots are resolved before the folder is compared and cannot step out of it afterwards.
function storedFileAddress(url: string | null | undefined): string | null {
  if (!url || !URL.canParse(url)) return null;
  const parsed = new URL(url);
  if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return null;
  if (parsed.origin !== SERVICE_ORIGIN || parsed.username || parsed.password) return null;
  return STORED_FILE_FOLDERS.some((folder) => parsed.pathname.startsWith(folder)) ? parsed.href : null;
}
