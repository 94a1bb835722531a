import { Injectable, inject, signal } from '@angular/core';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';

/**
 * A host update that was found and waits for the user. It outlives the signed-in shell, so an
 * update found on the sign-in page is still announced once the shell opens.
 */
@Injectable({ providedIn: 'root' })
export class UpdateAnnouncement {
  private readonly bridge = inject(DesktopBridgeService);

  /** The version waiting to be installed, or null. */
  readonly pendingVersion = signal<string | null>(null);

  /** Records a found update. */
  announce(version: string): void {
    this.pendingVersion.set(version);
  }

  /**
   * Downloads and installs the pending update, then restarts the host. A successful install
   * ends this page, so returning at all means it failed (the bridge logs why).
   */
  async install(): Promise<boolean> {
    if (this.pendingVersion()) await this.bridge.downloadAndInstallUpdate();
    return false;
  }
}
