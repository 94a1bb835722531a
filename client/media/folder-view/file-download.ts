import { DOCUMENT } from '@angular/common';
import { Injectable, inject } from '@angular/core';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { webAddress } from '../rules/media-links';

export const DOWNLOAD_REFUSED = 'This file cannot be downloaded.';

/**
 * Downloads a folder's file. In the desktop host the system browser fetches it, since the window
 * cannot save files itself; elsewhere the file is saved under its own name, or opened beside the
 * client when it cannot be fetched. Only web addresses are ever followed.
 */
@Injectable({ providedIn: 'root' })
export class FileDownloads {
  private readonly bridge = inject(DesktopBridgeService);
  private readonly document = inject(DOCUMENT);

  /** Starts the download; null when it started, else why not. */
  async download(file: { readonly fileUrl: string; readonly fileName: string }): Promise<string | null> {
    const address = webAddress(file.fileUrl);
    if (!address) return DOWNLOAD_REFUSED;
    if (this.bridge.isDesktopHost) {
      this.bridge.openUrl(address);
      return null;
    }
    try {
      const answer = await fetch(address);
      if (!answer.ok) throw new Error(`status ${answer.status}`);
      this.save(await answer.blob(), file.fileName);
    } catch {
      this.bridge.openUrl(address);
    }
    return null;
  }

  private save(blob: Blob, name: string): void {
    const href = URL.createObjectURL(blob);
    const link = this.document.createElement('a');
    link.href = href;
    link.download = name;
    link.click();
    URL.revokeObjectURL(href);
  }
}
