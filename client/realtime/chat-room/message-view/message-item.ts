import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, input, output, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ChatMessage } from '../../../api/records/chat';
import { readableInk } from '../../../community/presentation/readable-ink';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { DEFAULT_PROFILE_COLOR } from '../../../foundation/session/user';
import { LocalMessage } from '../message-rules/message-merge';
import { authorInitials, fileSizeText, messageTime } from '../message-rules/message-layout';
import { hasText, parseMessageBody } from '../message-rules/message-tokens';
import { attachmentHref, imageSrc, playbackUrl } from '../message-rules/safe-addresses';

/** What the user asked to do with a message. */
export type MessageAction =
  | { readonly kind: 'reply' | 'edit' | 'delete' | 'report' | 'retry' | 'discard' }
  /** Opens or closes the emoji picker beside the button at `at`. */
  | { readonly kind: 'picker'; readonly at: DOMRect }
  | { readonly kind: 'toggle'; readonly emoji: string }
  | { readonly kind: 'image'; readonly src: string };

/** Role from which an author's name is drawn as an administrator's. */
const ADMIN_ROLE = 2;
/** How long the toolbar stays after the pointer leaves, so it can be reached on the way out. */
export const TOOLBAR_HIDE_MS = 100;
/** How long a finger rests on a message before its toolbar shows. */
export const TOUCH_HOLD_MS = 500;

/**
 * One message of a room: its author header (or none when it continues a group), reply quote,
 * text pieces, attachments, reactions and the toolbar shown on hover or focus. Text is only ever
 * bound as text, and addresses written by members open in the system browser.
 */
@Component({
  selector: 'app-message-item',
  imports: [RouterLink],
  templateUrl: './message-item.html',
  styleUrl: './message-item.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    class: 'message',
    role: 'listitem',
    '[id]': "'message-' + message().id",
    '[class.starts-group]': 'header()',
    '[class.failed]': "message().sendState === 'failed'",
    '[attr.aria-busy]': 'busy() || null',
    '[class.actions-shown]': 'toolbarShown() || pickerOpen()',
    '(mouseenter)': 'showToolbar()',
    '(mouseleave)': 'hideToolbarSoon()',
    '(touchstart)': 'holdStarted()',
    '(touchend)': 'holdEnded()',
    '(touchmove)': 'holdEnded()',
    '(touchcancel)': 'holdEnded()',
  },
})
export class MessageItem {
  private readonly bridge = inject(DesktopBridgeService);

  readonly message = input.required<LocalMessage>();
  /** Drawn with the author's name and picture. */
  readonly header = input(true);
  readonly own = input(false);
  readonly userId = input<string | null>(null);
  readonly busy = input(false);
  readonly error = input<string | null>(null);
  /** The emoji picker is open for this message; the toolbar stays while it is. */
  readonly pickerOpen = input(false);
  readonly action = output<MessageAction>();

  protected readonly toolbarShown = signal(false);
  private hideTimer: ReturnType<typeof setTimeout> | undefined;
  private holdTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    inject(DestroyRef).onDestroy(() => {
      clearTimeout(this.hideTimer);
      clearTimeout(this.holdTimer);
    });
  }

  protected showToolbar(): void {
    clearTimeout(this.hideTimer);
    this.toolbarShown.set(true);
  }

  protected hideToolbarSoon(): void {
    clearTimeout(this.hideTimer);
    this.hideTimer = setTimeout(() => this.toolbarShown.set(false), TOOLBAR_HIDE_MS);
  }

  protected holdStarted(): void {
    clearTimeout(this.holdTimer);
    this.holdTimer = setTimeout(() => this.showToolbar(), TOUCH_HOLD_MS);
  }

  protected holdEnded(): void {
    clearTimeout(this.holdTimer);
  }

  protected readonly body = computed(() => parseMessageBody(this.message().content, this.message().mentions ?? []));
  protected readonly hasText = computed(() => hasText(this.message().content));
  protected readonly authorName = computed(
    () => `${this.message().author.firstName} ${this.message().author.lastName}`,
  );
  protected readonly isAdmin = computed(() => (this.message().author.role ?? 0) >= ADMIN_ROLE);
  protected readonly time = computed(() => messageTime(this.message().createdAt));
  protected readonly initials = computed(() =>
    authorInitials(this.message().author.firstName, this.message().author.lastName),
  );
  protected readonly avatarColor = computed(() => this.message().author.profileColor || DEFAULT_PROFILE_COLOR);
  protected readonly avatarInk = computed(() => readableInk(this.avatarColor()));
  protected readonly avatarSrc = computed(() => imageSrc(this.message().author.profileImageUrl));
  protected readonly images = computed(() => {
    const message = this.message();
    const urls = message.imageUrls?.length ? message.imageUrls : message.imageUrl ? [message.imageUrl] : [];
    return urls.flatMap((url) => imageSrc(url) ?? []);
  });
  protected readonly video = computed(() => {
    const message = this.message();
    if (message.videoStatus === 3) return { state: 'ready', src: playbackUrl(message.muxPlaybackId) } as const;
    if (message.videoStatus === 2) return { state: 'processing' } as const;
    if (message.videoStatus === 4) return { state: 'failed' } as const;
    return null;
  });
  protected readonly fileHref = computed(() => attachmentHref(this.message().fileUrl));
  protected readonly fileSize = computed(() => {
    const size = this.message().fileSize;
    return typeof size === 'number' ? fileSizeText(size) : '';
  });
  protected readonly preview = computed(() => {
    const preview = this.message().linkPreview;
    if (!preview?.url || !/^https?:\/\//i.test(preview.url)) return null;
    return { ...preview, image: imageSrc(preview.imageUrl) };
  });
  protected readonly stored = computed(() => !this.message().sendState);

  protected open(address: string, event?: Event): void {
    event?.preventDefault();
    this.bridge.openUrl(address);
  }

  protected reacted(userIds: readonly string[]): boolean {
    const userId = this.userId();
    return userId !== null && userIds.includes(userId);
  }

  protected emit(action: MessageAction): void {
    this.action.emit(action);
  }

  protected openPicker(event: Event): void {
    this.emit({ kind: 'picker', at: (event.currentTarget as Element).getBoundingClientRect() });
  }
}
