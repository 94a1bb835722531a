import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { RichText } from '../../foundation/rich-text/rich-text';
import { playbackUrl } from '../../realtime/chat-room/message-rules/safe-addresses';
import { HomeWelcomePage } from './home-record';

/** The owner's welcome page: its video, then its text. */
@Component({
  selector: 'app-getting-started-tab',
  imports: [RichText],
  template: `
    @if (video(); as src) {
      <video class="video" controls preload="metadata" aria-label="Welcome video" [src]="src"></video>
    }
    @if (page().content; as content) {
      <app-rich-text class="content" [html]="content" />
    }
    @if (!video() && !page().content) {
      <p class="empty">Welcome! The community owner hasn't added content to this page yet.</p>
    }
  `,
  styles: `
    :host {
      display: flex;
      flex-direction: column;
      gap: 16px;
      padding: 16px 0;
    }
    .video {
      width: 100%;
      max-height: 480px;
      border-radius: var(--border-radius-lg);
      background: #000;
    }
    .empty {
      color: var(--text-secondary);
      text-align: center;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class GettingStartedTab {
  readonly page = input.required<HomeWelcomePage>();

  protected readonly video = computed(() => playbackUrl(this.page().muxPlaybackId));
}
