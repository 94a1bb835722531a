import { ChangeDetectionStrategy, Component, inject, input, signal } from '@angular/core';
import { Button } from '../../../foundation/controls/button/button';
import { ErrorMessage } from '../../../foundation/controls/error-message/error-message';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { CertificateGeneratorService } from '../certificate/certificate-generator';
import { CertificateInput } from '../certificate/certificate-input';
import { linkedInShareAddress, xShareAddress } from '../share-links';

export const CERTIFICATE_FAILED = 'The certificate could not be created. Please try again.';

/** What a finished course offers: its certificate, and sharing the news outside the app. */
@Component({
  selector: 'app-certificate-actions',
  imports: [Button, ErrorMessage],
  template: `
    <div class="actions">
      <button
        appButton
        type="button"
        variant="primary"
        busyLabel="Creating certificate"
        [loading]="making()"
        (click)="download()"
      >
        Download Certificate
      </button>
      @if (sharing()) {
        <button appButton type="button" (click)="shareOnX()">Share on X</button>
        <button appButton type="button" (click)="shareOnLinkedIn()">Share on LinkedIn</button>
      }
    </div>
    <app-error-message [message]="error()" />
  `,
  styles: `
    .actions {
      display: flex;
      flex-wrap: wrap;
      justify-content: center;
      gap: 8px;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CertificateActions {
  private readonly generator = inject(CertificateGeneratorService);
  private readonly bridge = inject(DesktopBridgeService);

  readonly certificate = input.required<CertificateInput>();
  /** Offers the two share buttons beside the download. */
  readonly sharing = input(true);
  readonly shareText = input('');
  /** The address the X post carries, if any. */
  readonly xUrl = input<string | null>(null);
  readonly linkedInUrl = input('');

  protected readonly making = signal(false);
  protected readonly error = signal('');

  protected async download(): Promise<void> {
    if (this.making()) return;
    this.making.set(true);
    this.error.set('');
    try {
      await this.generator.generate(this.certificate());
    } catch (error) {
      console.error('[Certificate] not created:', error);
      this.error.set(CERTIFICATE_FAILED);
    } finally {
      this.making.set(false);
    }
  }

  protected shareOnX(): void {
    this.bridge.openUrl(xShareAddress(this.shareText(), this.xUrl() ?? undefined));
  }

  protected shareOnLinkedIn(): void {
    this.bridge.openUrl(linkedInShareAddress(this.linkedInUrl()));
  }
}
