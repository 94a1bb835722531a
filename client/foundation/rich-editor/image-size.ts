/** Smallest width an image can be given, by the handles or the width field. */
export const MIN_IMAGE_WIDTH = 40;
/** Smallest height the height field accepts. */
export const MIN_IMAGE_HEIGHT = 10;
/** Largest width or height the fields accept. */
export const MAX_IMAGE_SIDE = 9999;

/** How an image sits in the text; stored as the class "img-align-" + the alignment. */
export type ImageAlign = 'left' | 'center' | 'right' | 'full';
export const IMAGE_ALIGNS: readonly ImageAlign[] = ['left', 'center', 'right', 'full'];

/**
 * A stored width or height: pixels ("320px"), a share of the text's width ("50%"), or null for
 * the image's own size ("auto" is stored as nothing).
 */
export type ImageSide = string | null;

/** The stored size of an image. */
export interface ImageSize {
  readonly width: ImageSide;
  readonly height: ImageSide;
}

/** A side stored in pixels, as a number; null for a share, "auto" or nothing. */
export function pixels(side: ImageSide): number | null {
  const match = side ? /^(\d+(?:\.\d+)?)px$/.exec(side) : null;
  return match ? Number(match[1]) : null;
}

/** A side as stored, from a pixel count. */
export function px(value: number): string {
  return `${Math.round(value)}px`;
}

/** A side as read from stored HTML: pixels, a percentage or a bare number of pixels; null otherwise. */
export function storedSide(value: string | null | undefined): ImageSide {
  const side = value?.trim().toLowerCase() ?? '';
  if (/^\d+(?:\.\d+)?$/.test(side)) return `${side}px`;
  return /^\d+(?:\.\d+)?(?:px|%)$/.test(side) ? side : null;
}

/** The corner a resize handle sits on. */
export type Corner = 'nw' | 'ne' | 'sw' | 'se';
export const CORNERS: readonly Corner[] = ['nw', 'ne', 'sw', 'se'];

/**
 * The size after dragging a corner by `dx` pixels sideways, from the size the image was shown
 * at when the drag began. East corners grow the image as they move right, west corners as they
 * move left; the height keeps the shown proportion.
 */
export function draggedSize(start: { width: number; height: number }, corner: Corner, dx: number) {
  const grow = corner.endsWith('e') ? dx : -dx;
  const width = Math.max(MIN_IMAGE_WIDTH, Math.round(start.width + grow));
  const height = start.width > 0 ? Math.round((width * start.height) / start.width) : start.height;
  return { width, height };
}

/**
 * The size after typing a width (or a height, with `side`) into the image menu; null when the
 * entry is out of range and is ignored. The other side follows in proportion when both current
 * sides are known pixel counts, and is left to the image ("auto") otherwise.
 */
export function enteredSize(current: ImageSize, side: 'width' | 'height', entry: number): ImageSize | null {
  const min = side === 'width' ? MIN_IMAGE_WIDTH : MIN_IMAGE_HEIGHT;
  if (!Number.isFinite(entry) || entry < min || entry > MAX_IMAGE_SIDE) return null;
  const width = pixels(current.width);
  const height = pixels(current.height);
  const known = width !== null && height !== null && width > 0 && height > 0;
  if (side === 'width') return { width: px(entry), height: known ? px((entry * height) / width) : null };
  return { width: known ? px((entry * width) / height) : null, height: px(entry) };
}
