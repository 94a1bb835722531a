import { ChangeDetectionStrategy, Component, inject, input, output, signal } from '@angular/core';
import { PodcastFeed } from '../../api/records/media';
import { ConfirmAction, ConfirmDialog } from '../../community/confirm-dialog/confirm-dialog';
import { Button } from '../../foundation/controls/button/button';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { webAddress } from '../rules/media-links';
import { CopyNotice } from '../../foundation/clipboard/copy-notice';

export { COPIED_NOTICE_MS } from '../../foundation/clipboard/copy-notice';
export const APP_LINK_REFUSED = 'This podcast app link cannot be opened.';
const COPY_FAILED = 'The feed address could not be copied.';
const REGENERATE: readonly ConfirmAction[] = [{ label: 'Confirm', value: 'confirm', style: 'danger' }];

/** The member's private feed of one podcast: podcast-app links, the RSS address and its renewal. */
@Component({
  selector: 'app-podcast-feed-box',
  imports: [Button, ConfirmDialog, ErrorMessage],
  template: `
    <section class="feed-box" aria-labelledby="feed-box-heading">
      <h3 id="feed-box-heading" class="feed-title">Listen in your favorite app</h3>
      <div class="feed-actions">
        <button
          type="button"
          appButton
          variant="secondary"
          title="Open in Apple Podcasts"
          (click)="openApp(feed().applePodcastUrl)"
        >
          Apple Podcasts
        </button>
        <button
          type="button"
          appButton
          variant="secondary"
          title="Open in Overcast"
          (click)="openApp(feed().overcastUrl)"
        >
          Overcast
        </button>
        <button type="button" appButton variant="secondary" title="Copy RSS Feed URL" (click)="copy()">
          {{ copied() ? 'Copied!' : 'Copy RSS' }}
        </button>
      </div>
      <app-error-message [message]="error()" />
      <p class="feed-hint">
        Use "Copy RSS" to add this podcast to any other app like Pocket Casts, Castro, or Spotify.
      </p>
      <button
        type="button"
        appButton
        variant="link"
        class="regenerate"
        [disabled]="regenerating()"
        (click)="confirming.set(true)"
      >
        Regenerate feed URL
      </button>
    </section>
    @if (confirming()) {
      <app-confirm-dialog
        title="Regenerate Feed URL"
        message="Are you sure? This will invalidate your current feed URL. Any podcast players using the old URL will stop receiving episodes."
        icon="warning"
        [actions]="actions"
        (action)="confirm()"
        (cancel)="confirming.set(false)"
      />
    }
  `,
  styleUrl: './podcasts-tab.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PodcastFeedBox {
  private readonly bridge = inject(DesktopBridgeService);

  readonly feed = input.required<PodcastFeed>();
  readonly regenerating = input(false);
  readonly regenerate = output<void>();

  protected readonly actions = REGENERATE;
  private readonly notice = new CopyNotice();
  protected readonly copied = this.notice.copied;
  protected readonly confirming = signal(false);
  protected readonly error = signal('');

  /** Podcast apps are reached through the system browser, and only at web addresses. */
  protected openApp(address: string): void {
    const web = webAddress(address);
    this.error.set(web ? '' : APP_LINK_REFUSED);
    if (web) this.bridge.openUrl(web);
  }

  protected async copy(): Promise<void> {
    this.error.set((await this.notice.copy(this.feed().feedUrl)) ? '' : COPY_FAILED);
  }

  protected confirm(): void {
    this.confirming.set(false);
    this.regenerate.emit();
  }
}
