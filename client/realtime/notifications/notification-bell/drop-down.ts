import { Directive, ElementRef, inject, signal } from '@angular/core';

// What arrow keys move between inside an open drop-down.
const ITEMS = 'a[href], button:not([disabled])';

/**
 * The open state of a drop-down hanging under the button of its component that carries
 * aria-haspopup. A click anywhere outside the component closes it, which is also how opening
 * another drop-down closes this one; Escape closes it and hands focus back to that button.
 */
@Directive({
  host: {
    '(document:click)': 'onDocumentClick($event)',
    '(document:keydown.escape)': 'onEscape()',
  },
})
export class DropDown {
  private readonly host: HTMLElement = inject(ElementRef).nativeElement;
  private readonly state = signal(false);

  /** True while the drop-down shows. */
  readonly isOpen = this.state.asReadonly();

  toggle(): void {
    this.state.update((open) => !open);
  }

  close(): void {
    this.state.set(false);
  }

  /** Up and down arrows step through the drop-down's items, wrapping at either end. */
  onPanelKeydown(event: KeyboardEvent): void {
    const step = event.key === 'ArrowDown' ? 1 : event.key === 'ArrowUp' ? -1 : 0;
    if (!step || !(event.currentTarget instanceof HTMLElement)) return;
    event.preventDefault();
    const items = [...event.currentTarget.querySelectorAll<HTMLElement>(ITEMS)];
    if (items.length === 0) return;
    const at = items.indexOf(this.host.ownerDocument.activeElement as HTMLElement);
    const next = at < 0 ? (step > 0 ? 0 : items.length - 1) : (at + step + items.length) % items.length;
    items[next].focus();
  }

  protected onDocumentClick(event: Event): void {
    // The path is fixed at dispatch, so a button the click itself removed still counts as inside.
    if (this.state() && !event.composedPath().includes(this.host)) this.close();
  }

  protected onEscape(): void {
    if (!this.state()) return;
    this.close();
    this.host.querySelector<HTMLElement>('[aria-haspopup]')?.focus();
  }
}
