import { LocalMessage } from '../message-rules/message-merge';

/**
 * How much of a room the client keeps at once. A busy room can hold tens of thousands of
 * messages; a reader at the bottom only needs the newest few pages, and older ones are fetched
 * again by the cursor when they scroll back up.
 */

/** Messages kept while the reader is at the bottom; beyond it the oldest are let go. */
export const MAX_KEPT_MESSAGES = 300;
/** Distance from the bottom, in pixels, within which the reader counts as at the bottom. */
export const NEAR_BOTTOM_PX = 150;
/** Distance from the top, in pixels, at which the older page is asked for. */
export const LOAD_OLDER_PX = 100;

/** The newest messages and the cursor that fetches what was let go; null when nothing goes. */
export function keepNewest(
  list: readonly LocalMessage[],
  limit = MAX_KEPT_MESSAGES,
): { list: LocalMessage[]; cursor: string } | null {
  if (list.length <= limit) return null;
  const kept = list.slice(list.length - limit);
  return { list: kept, cursor: kept[0].createdAt };
}

/**
 * Where the scroll position goes after an older page was put above what the reader sees: the
 * content grew by the page's height above them, so moving down by as much keeps the same
 * message under their eyes.
 */
export function scrollTopAfterPrepend(oldScrollTop: number, oldHeight: number, newHeight: number): number {
  return oldScrollTop + (newHeight - oldHeight);
}

/** True when the reader is close enough to the newest message for new ones to scroll into view. */
export function isNearBottom(scrollTop: number, scrollHeight: number, clientHeight: number): boolean {
  return scrollHeight - scrollTop - clientHeight < NEAR_BOTTOM_PX;
}
