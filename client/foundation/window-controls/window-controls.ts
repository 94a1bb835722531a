import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { NavigationEnd, Router } from '@angular/router';
import { filter } from 'rxjs';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { HostCommand } from '../desktop-bridge/host-channel';

// The window reports its new state a moment after a maximise request.
const MAXIMIZE_SETTLE_MS = 100;

/** The floating title bar of the desktop host outside the signed-in shell: drag area and buttons. */
@Component({
  selector: 'app-window-controls',
  templateUrl: './window-controls.html',
  styleUrl: './window-controls.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class WindowControls {
  private readonly bridge = inject(DesktopBridgeService);
  private readonly router = inject(Router);

  protected readonly visible = signal(false);
  protected readonly maximized = signal(false);

  constructor() {
    const destroyRef = inject(DestroyRef);
    this.updateVisibility();
    const navigation = this.router.events
      .pipe(filter((event) => event instanceof NavigationEnd))
      .subscribe(() => this.updateVisibility());
    destroyRef.onDestroy(() => navigation.unsubscribe());
    if (this.bridge.showWindowControls) {
      void this.readMaximized();
      const stop = this.bridge.onWindowResized(() => void this.readMaximized());
      destroyRef.onDestroy(stop);
    }
  }

  protected startDragging(event: MouseEvent): void {
    if (event.button !== 0 || (event.target as Element).closest('button')) return;
    void this.bridge.windowCommand(HostCommand.windowStartDragging);
  }

  protected minimize(): void {
    void this.bridge.windowCommand(HostCommand.windowMinimize);
  }

  protected async toggleMaximize(): Promise<void> {
    await this.bridge.windowCommand(this.maximized() ? HostCommand.windowUnmaximize : HostCommand.windowMaximize);
    setTimeout(() => void this.readMaximized(), MAXIMIZE_SETTLE_MS);
  }

  protected close(): void {
    void this.bridge.windowCommand(HostCommand.windowHide);
  }

  private updateVisibility(): void {
    this.visible.set(this.bridge.showWindowControls && !this.router.url.startsWith('/app'));
  }

  private async readMaximized(): Promise<void> {
    this.maximized.set((await this.bridge.windowCommand(HostCommand.windowIsMaximized)) === true);
  }
}
