import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { ShellState } from '../shell-state';
import { publicAddress } from './public-address';

/** How long the copy button says "Copied!". */
export const COPIED_NOTICE_MS = 2000;

/** The band above the administration pages: where the user is, and the administered community's public page. */
@Component({
  selector: 'app-admin-header',
  templateUrl: './admin-header.html',
  styleUrl: './admin-header.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AdminHeader {
  private readonly bridge = inject(DesktopBridgeService);
  private copiedTimer: ReturnType<typeof setTimeout> | null = null;

  protected readonly shell = inject(ShellState);
  protected readonly copied = signal(false);
  protected readonly breadcrumb = computed(() =>
    this.shell.adminCommunities().length > 0 ? 'Backstage Admin' : 'Create A Community',
  );
  protected readonly address = computed(() => {
    const slug = this.shell.selectedAdminCommunity()?.slug;
    return slug ? publicAddress(slug) : null;
  });

  constructor() {
    inject(DestroyRef).onDestroy(() => this.clearTimer());
  }

  protected async copy(url: string): Promise<void> {
    try {
      await navigator.clipboard.writeText(url);
    } catch (error) {
      console.error('Copy URL failed:', error);
      return;
    }
    this.clearTimer();
    this.copied.set(true);
    this.copiedTimer = setTimeout(() => this.copied.set(false), COPIED_NOTICE_MS);
  }

  protected preview(url: string): void {
    this.bridge.openUrl(`${url}?preview=true`);
  }

  private clearTimer(): void {
    if (this.copiedTimer !== null) clearTimeout(this.copiedTimer);
    this.copiedTimer = null;
  }
}
