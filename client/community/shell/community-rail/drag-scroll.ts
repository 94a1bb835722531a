/** How far the pointer may move, in pixels, before a press on the rail becomes a drag. */
export const DRAG_THRESHOLD_PX = 3;

/**
 * Scrolls an element by dragging it with the mouse. Once a press moves further than the
 * threshold the content follows the pointer, and the click that ends the drag is swallowed so
 * that letting go over a row does not open it.
 */
export class DragScroll {
  private startY = 0;
  private startScroll = 0;
  private dragging = false;
  private swallowClick = false;
  private clearSwallow: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly element: HTMLElement,
    private readonly document: Document,
  ) {
    element.addEventListener('mousedown', this.press);
    // Capturing on the rail stops the click before any row's own handler sees it.
    element.addEventListener('click', this.swallow, true);
  }

  /** Removes every listener and timer. */
  destroy(): void {
    this.element.removeEventListener('mousedown', this.press);
    this.element.removeEventListener('click', this.swallow, true);
    this.stopTracking();
    if (this.clearSwallow !== null) clearTimeout(this.clearSwallow);
  }

  private readonly press = (event: MouseEvent): void => {
    if (event.button !== 0) return;
    this.startY = event.clientY;
    this.startScroll = this.element.scrollTop;
    this.dragging = false;
    this.swallowClick = false;
    this.document.addEventListener('mousemove', this.move);
    this.document.addEventListener('mouseup', this.release);
  };

  private readonly move = (event: MouseEvent): void => {
    const moved = event.clientY - this.startY;
    if (!this.dragging && Math.abs(moved) <= DRAG_THRESHOLD_PX) return;
    this.dragging = true;
    this.element.scrollTop = this.startScroll - moved;
    // Keeps the drag from selecting the rows' text.
    event.preventDefault();
  };

  private readonly release = (): void => {
    this.stopTracking();
    if (!this.dragging) return;
    this.dragging = false;
    this.swallowClick = true;
    // A drag released outside the rail ends in no click here; the next click must still count.
    if (this.clearSwallow !== null) clearTimeout(this.clearSwallow);
    this.clearSwallow = setTimeout(() => (this.swallowClick = false));
  };

  private readonly swallow = (event: MouseEvent): void => {
    if (!this.swallowClick) return;
    this.swallowClick = false;
    event.stopPropagation();
    event.preventDefault();
  };

  private stopTracking(): void {
    this.document.removeEventListener('mousemove', this.move);
    this.document.removeEventListener('mouseup', this.release);
  }
}
