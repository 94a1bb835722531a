/** Width of the emoji picker, in pixels. */
export const PICKER_WIDTH = 352;
/** How far above the opening button's top the picker's top goes. */
export const PICKER_RISE = 368;
/** Nearest the picker comes to the window's top and left edges. */
export const PICKER_MARGIN = 8;

/**
 * Where the picker opens for the button that opened it: above it, right edges aligned; below
 * it when there is no room above; never past the window's left edge.
 */
export function pickerPlacement(button: Pick<DOMRect, 'top' | 'bottom' | 'right'>): { top: number; left: number } {
  const above = button.top - PICKER_RISE;
  const top = above < PICKER_MARGIN ? button.bottom + PICKER_MARGIN : above;
  const left = Math.max(PICKER_MARGIN, button.right - PICKER_WIDTH);
  return { top, left };
}
