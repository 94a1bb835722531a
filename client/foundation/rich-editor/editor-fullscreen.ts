import { signal } from '@angular/core';

/**
 * The editor frame's full-screen state. The frame asks the browser for real full-screen; where
 * that is refused or missing, its class alone makes it fill the window. Leaving real full-screen
 * by other means (the browser's own Escape) resets the state, and so the button.
 */
export class EditorFullscreen {
  readonly active = signal(false);
  private native = false;

  constructor(private readonly frame: () => HTMLElement) {}

  toggle(): void {
    if (this.active()) this.leave();
    else this.enter();
  }

  enter(): void {
    this.active.set(true);
    const frame = this.frame();
    frame.requestFullscreen?.().then(
      () => (this.native = this.active()),
      () => undefined,
    );
  }

  leave(): void {
    if (!this.active()) return;
    this.active.set(false);
    if (this.native && document.fullscreenElement) void document.exitFullscreen().catch(() => undefined);
    this.native = false;
  }

  /** The document's full-screen element changed. */
  changed(): void {
    if (this.native && document.fullscreenElement !== this.frame()) {
      this.native = false;
      this.active.set(false);
    }
  }

  /** Escape that nothing else took (the slash menu, a prompt, a panel) leaves the window-filling form. */
  escape(event: Event): void {
    if (!event.defaultPrevented && this.active() && !this.native) this.leave();
  }
}
