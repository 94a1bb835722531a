import { DestroyRef, inject, signal } from '@angular/core';

/** How long a copy button says "Copied!". */
export const COPIED_NOTICE_MS = 2000;

/**
 * Copies a text to the clipboard and keeps `copied` true for a moment, so the button can say
 * "Copied!". One per button; create it in a field initialiser (it ties its timer to the owner).
 */
export class CopyNotice {
  private readonly shown = signal(false);
  private timer: ReturnType<typeof setTimeout> | undefined;

  /** The last copy succeeded moments ago. */
  readonly copied = this.shown.asReadonly();

  constructor() {
    inject(DestroyRef).onDestroy(() => clearTimeout(this.timer));
  }

  /** Copies `text`; false when the clipboard refused it (or there is none). */
  async copy(text: string): Promise<boolean> {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      return false;
    }
    this.shown.set(true);
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.shown.set(false), COPIED_NOTICE_MS);
    return true;
  }
}
