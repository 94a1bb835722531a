import { Directive, ElementRef, OnDestroy, OnInit, inject, signal } from '@angular/core';

/** How far outside the visible part of the list an item keeps its content drawn. */
export const OFFSCREEN_MARGIN_PX = 2000;

/** The element that scrolls `element`, or null when the page itself does. */
export function scrollParent(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === 'auto' || overflowY === 'scroll') return parent;
  }
  return null;
}

/**
 * One item of a long list. While the item is far from the visible area, `near` is false and the
 * item keeps only its last measured height, so that a feed scrolled through hundreds of cards
 * holds the elements of the few around the reader. The item's component stays alive (it reads
 * `near` by injection and drops only its elements), so what the reader left in it, an open
 * comment panel or a draft, is there again on the way back.
 */
@Directive({ selector: '[appOffscreenSlot]', exportAs: 'appOffscreenSlot' })
export class OffscreenSlot implements OnInit, OnDestroy {
  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef);
  private readonly isNear = signal(true);
  private intersection: IntersectionObserver | null = null;
  private resize: ResizeObserver | null = null;
  private height = 0;

  /** The item is within reach of the visible area and draws its content. */
  readonly near = this.isNear.asReadonly();

  ngOnInit(): void {
    // Without the observers every item simply stays drawn.
    if (typeof IntersectionObserver === 'undefined' || typeof ResizeObserver === 'undefined') return;
    const element = this.host.nativeElement;
    this.resize = new ResizeObserver(() => {
      if (this.isNear()) this.height = element.getBoundingClientRect().height;
    });
    this.resize.observe(element);
    this.intersection = new IntersectionObserver((entries) => this.seen(entries.at(-1)!.isIntersecting), {
      root: scrollParent(element),
      rootMargin: `${OFFSCREEN_MARGIN_PX}px 0px`,
    });
    this.intersection.observe(element);
  }

  ngOnDestroy(): void {
    this.intersection?.disconnect();
    this.resize?.disconnect();
  }

  private seen(near: boolean): void {
    if (near === this.isNear()) return;
    const style = this.host.nativeElement.style;
    // The empty item stands in with the height it had, so nothing above the reader moves.
    if (near) style.removeProperty('height');
    else if (this.height > 0) style.height = `${this.height}px`;
    else return;
    this.isNear.set(near);
  }
}
