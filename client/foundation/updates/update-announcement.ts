import { DOCUMENT } from '@angular/common';
import { Injectable, computed, inject, signal } from '@angular/core';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { HOST_LOG_TAG } from '../desktop-bridge/host-channel';
import { HostUpdate } from '../desktop-bridge/host-update';

/** Page-level event announcing a found update; its detail is { version }. */
export const UPDATE_READY_EVENT = 'update-ready';

/**
 * A host update that was found and waits for the user. It lives as long as the page, so an
 * update found on the sign-in page is still announced once the shell opens, and a reload
 * forgets it.
 */
@Injectable({ providedIn: 'root' })
export class UpdateAnnouncement {
  private readonly bridge = inject(DesktopBridgeService);
  private readonly document = inject(DOCUMENT);

  /** The found update, or null. */
  readonly pendingUpdate = signal<HostUpdate | null>(null);
  /** Its version, or null. */
  readonly pendingVersion = computed(() => this.pendingUpdate()?.version ?? null);

  /**
   * Asks the host for an update, unless one is already waiting: one announcement per page life.
   * A failure is only logged; the next scheduled check tries again.
   */
  async check(): Promise<void> {
    if (this.pendingUpdate()) return;
    const outcome = await this.bridge.findUpdate();
    if (outcome.kind === 'failed') {
      console.error(HOST_LOG_TAG, 'Update check failed:', outcome.error);
      return;
    }
    if (outcome.kind === 'none') return;
    const { version } = outcome.update;
    console.log(HOST_LOG_TAG, `Update v${version} available`);
    this.pendingUpdate.set(outcome.update);
    this.document.defaultView?.dispatchEvent(new CustomEvent(UPDATE_READY_EVENT, { detail: { version } }));
  }

  /**
   * Downloads and installs the waiting update, then restarts the host. True means the host is
   * restarting; false that there was nothing to install or that it failed, in which case the
   * installed version keeps running and the update stays waiting.
   */
  async install(): Promise<boolean> {
    if (!this.pendingUpdate()) return false;
    const outcome = await this.bridge.installUpdate();
    if (outcome.kind === 'restarting') return true;
    console.error(HOST_LOG_TAG, 'Update install failed:', outcome.error);
    return false;
  }
}
