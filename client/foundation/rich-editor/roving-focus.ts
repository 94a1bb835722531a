import { Directive, ElementRef, afterEveryRender, inject } from '@angular/core';

const NEXT: Readonly<Record<string, (index: number, count: number) => number>> = {
  ArrowRight: (index, count) => (index + 1) % count,
  ArrowDown: (index, count) => (index + 1) % count,
  ArrowLeft: (index, count) => (index - 1 + count) % count,
  ArrowUp: (index, count) => (index - 1 + count) % count,
  Home: () => 0,
  End: (_index, count) => count - 1,
};

/**
 * One tab stop for a whole toolbar: the arrow keys, Home and End move between its items (those
 * marked `data-roving`), and Tab leaves it. The item last moved to keeps the stop, so coming
 * back lands where the user was. Items that are disabled are passed over.
 */
@Directive({
  selector: '[appRovingFocus]',
  host: { '(keydown)': 'move($event)', '(focusin)': 'take($event.target)' },
})
export class RovingFocus {
  private readonly element: HTMLElement = inject(ElementRef).nativeElement;
  private current: HTMLElement | null = null;

  constructor() {
    // Items come and go with the editor's state; the stop is placed again after every change.
    afterEveryRender({ write: () => this.place() });
  }

  protected move(event: KeyboardEvent): void {
    const step = NEXT[event.key];
    const items = this.items();
    const index = items.indexOf(event.target as HTMLElement);
    if (!step || index < 0) return;
    event.preventDefault();
    items[step(index, items.length)]!.focus();
  }

  protected take(target: EventTarget | null): void {
    if (target instanceof HTMLElement && this.items().includes(target)) {
      this.current = target;
      this.place();
    }
  }

  private items(): HTMLElement[] {
    return Array.from(this.element.querySelectorAll<HTMLElement>('[data-roving]')).filter(
      (item) => !(item as HTMLButtonElement).disabled,
    );
  }

  private place(): void {
    const items = this.items();
    const stop = this.current && items.includes(this.current) ? this.current : items[0];
    for (const item of this.element.querySelectorAll<HTMLElement>('[data-roving]')) {
      item.tabIndex = item === stop ? 0 : -1;
    }
  }
}
