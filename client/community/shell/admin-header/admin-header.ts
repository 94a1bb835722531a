import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { CopyNotice } from '../../../foundation/clipboard/copy-notice';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { ShellState } from '../shell-state';
import { publicAddress } from './public-address';

export { COPIED_NOTICE_MS } from '../../../foundation/clipboard/copy-notice';

/** The band above the administration pages: where the user is, and the administered community's public page. */
@Component({
  selector: 'app-admin-header',
  templateUrl: './admin-header.html',
  styleUrl: './admin-header.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AdminHeader {
  private readonly bridge = inject(DesktopBridgeService);

  protected readonly shell = inject(ShellState);
  private readonly notice = new CopyNotice();
  protected readonly copied = this.notice.copied;
  protected readonly breadcrumb = computed(() =>
    this.shell.adminCommunities().length > 0 ? 'Backstage Admin' : 'Create A Community',
  );
  protected readonly address = computed(() => {
    const slug = this.shell.selectedAdminCommunity()?.slug;
    return slug ? publicAddress(slug) : null;
  });

  protected async copy(url: string): Promise<void> {
    if (!(await this.notice.copy(url))) console.error('Copy URL failed');
  }

  protected preview(url: string): void {
    this.bridge.openUrl(`${url}?preview=true`);
  }
}
