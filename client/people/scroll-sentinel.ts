import { DestroyRef, Directive, ElementRef, NgZone, inject, output } from '@angular/core';

/** How close to the visible area the sentinel fires. */
const MARGIN = '200px';

/** Fires `reached` whenever the element comes within 200 pixels of the visible area. */
@Directive({ selector: '[appScrollSentinel]' })
export class ScrollSentinel {
  readonly reached = output<void>();

  constructor() {
    const element = inject<ElementRef<HTMLElement>>(ElementRef).nativeElement;
    const zone = inject(NgZone);
    if (typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) zone.run(() => this.reached.emit());
      },
      { rootMargin: MARGIN },
    );
    observer.observe(element);
    inject(DestroyRef).onDestroy(() => observer.disconnect());
  }
}
