import { Directive, ElementRef, NgZone, OnDestroy, OnInit, inject, output } from '@angular/core';

/** How far below the visible area the sentinel starts loading, so the next page is there in time. */
export const INFINITE_SCROLL_MARGIN_PX = 200;

/**
 * A sentinel placed after the last item of a list: emits each time it comes within
 * `INFINITE_SCROLL_MARGIN_PX` of the visible area. Pages render it only while more exists and
 * nothing is loading, so a new sentinel (and a new observer) starts each page.
 */
@Directive({ selector: '[appInfiniteScroll]' })
export class InfiniteScrollDirective implements OnInit, OnDestroy {
  readonly appInfiniteScroll = output<void>();

  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef);
  private readonly zone = inject(NgZone);
  private observer: IntersectionObserver | null = null;

  ngOnInit(): void {
    // Without the observer (old engines, server rendering) the list simply shows its first page.
    if (typeof IntersectionObserver === 'undefined') return;
    this.observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) this.zone.run(() => this.appInfiniteScroll.emit());
      },
      { rootMargin: `0px 0px ${INFINITE_SCROLL_MARGIN_PX}px 0px` },
    );
    this.observer.observe(this.host.nativeElement);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
    this.observer = null;
  }
}
