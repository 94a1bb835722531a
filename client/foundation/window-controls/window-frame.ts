import { DestroyRef, Injectable, computed, inject, signal } from '@angular/core';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { HostCommand } from '../desktop-bridge/host-channel';

// The window reports its new state a moment after a maximise request.
const MAXIMIZE_SETTLE_MS = 100;
// Pressing these moves nothing: they are the bar's own controls and their drop-downs.
const CONTROLS = 'a, button, input, select, textarea, [data-no-drag]';

/**
 * The frameless window as the page draws it: its maximised state, its buttons' commands, and
 * the drag and double-click gestures of whichever bar serves as its title bar.
 */
@Injectable({ providedIn: 'root' })
export class WindowFrame {
  private readonly bridge = inject(DesktopBridgeService);
  private readonly isMaximized = signal(false);
  private readonly titleBars = signal(0);

  /** True while the window fills the screen. */
  readonly maximized = this.isMaximized.asReadonly();
  /** True while a page shows a title bar of its own with the window buttons. */
  readonly hasTitleBar = computed(() => this.titleBars() > 0);

  constructor() {
    if (!this.bridge.showWindowControls) return;
    void this.readMaximized();
    inject(DestroyRef).onDestroy(this.bridge.onWindowResized(() => void this.readMaximized()));
  }

  /** Marks a page's own title bar as present until the returned function is called. */
  claimTitleBar(): () => void {
    this.titleBars.update((count) => count + 1);
    let released = false;
    return () => {
      if (released) return;
      released = true;
      this.titleBars.update((count) => count - 1);
    };
  }

  /** Starts moving the window from a primary press on the bar's empty area. */
  startDragging(event: MouseEvent): void {
    // The second press of a double-click must reach the page as a double-click, not start a move.
    if (event.button !== 0 || event.detail > 1 || this.onControl(event)) return;
    void this.bridge.windowCommand(HostCommand.windowStartDragging);
  }

  /** Maximises or restores from a double-click on the bar's empty area. */
  toggleMaximizeFrom(event: MouseEvent): void {
    if (!this.onControl(event)) void this.toggleMaximize();
  }

  minimize(): void {
    void this.bridge.windowCommand(HostCommand.windowMinimize);
  }

  async toggleMaximize(): Promise<void> {
    await this.bridge.windowCommand(this.isMaximized() ? HostCommand.windowUnmaximize : HostCommand.windowMaximize);
    setTimeout(() => void this.readMaximized(), MAXIMIZE_SETTLE_MS);
  }

  /** Hides the window to the tray, or quits where there is no tray; the host decides which. */
  close(): void {
    void this.bridge.windowCommand(HostCommand.windowHide);
  }

  private onControl(event: MouseEvent): boolean {
    return event.target instanceof Element && event.target.closest(CONTROLS) !== null;
  }

  private async readMaximized(): Promise<void> {
    this.isMaximized.set((await this.bridge.windowCommand(HostCommand.windowIsMaximized)) === true);
  }
}
