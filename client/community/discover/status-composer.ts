import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  Injector,
  afterNextRender,
  computed,
  inject,
  output,
  signal,
  viewChild,
} from '@angular/core';
import { Subscription } from 'rxjs';
import { StatusPost } from '../../api/records/status-post';
import { StatusPostService } from '../../api/status-post-service';
import { AuthService } from '../../foundation/session/auth-service';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { ImageLightbox } from '../image-lightbox/image-lightbox';
import { PersonAvatar } from '../posts/post-pictures';
import { MAX_STATUS_IMAGES, STATUS_MAX_LENGTH, imageSlots } from './composer-rules';

/**
 * The status composer at the top of the feed. Collapsed it is a prompt; expanded it takes up
 * to 2000 characters and four images, each uploaded on its own as soon as it is chosen. Text is
 * required, images alone do not make a post. Failures only make the controls usable again.
 */
@Component({
  selector: 'app-status-composer',
  imports: [PersonAvatar, ImageLightbox],
  templateUrl: './status-composer.html',
  styleUrls: [
    '../posts/comment-list.css',
    '../feed/image-grid.css',
    '../shell/shell-sidebar/conversation-list/spinner.css',
    './status-composer.css',
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class StatusComposer {
  private readonly service = inject(StatusPostService);
  private readonly injector = inject(Injector);
  private readonly field = viewChild<ElementRef<HTMLTextAreaElement>>('field');
  private readonly requests = new Subscription();
  /** Uploads of the images being attached; "Cancel" drops them with the images. */
  private uploading = new Subscription();

  /** The status post the service took. */
  readonly posted = output<StatusPost>();

  protected readonly viewer = inject(AuthService).user;
  /** The name written above the field: the user name, else first and last name. */
  protected readonly viewerName = computed(() => {
    const viewer = this.viewer();
    if (!viewer) return '';
    return viewer.username || [viewer.firstName, viewer.lastName].filter(Boolean).join(' ');
  });
  protected readonly maxLength = STATUS_MAX_LENGTH;
  protected readonly expanded = signal(false);
  protected readonly text = signal('');
  protected readonly images = signal<readonly string[]>([]);
  protected readonly uploads = signal(0);
  protected readonly sending = signal(false);
  protected readonly lightbox = signal<number | null>(null);
  protected readonly imagesFull = computed(() => this.uploads() > 0 || this.images().length >= MAX_STATUS_IMAGES);
  protected readonly canPost = computed(() => !!this.text().trim() && !this.sending());

  constructor() {
    inject(DestroyRef).onDestroy(() => {
      this.requests.unsubscribe();
      this.uploading.unsubscribe();
    });
  }

  protected expand(): void {
    this.expanded.set(true);
    afterNextRender(() => this.field()?.nativeElement.focus(), { injector: this.injector });
  }

  /** Drops the text and the images. */
  protected cancel(): void {
    this.expanded.set(false);
    this.text.set('');
    this.images.set([]);
    this.lightbox.set(null);
    this.uploading.unsubscribe();
    this.uploading = new Subscription();
    this.uploads.set(0);
  }

  protected chosen(event: Event): void {
    const chooser = event.target as HTMLInputElement;
    const files = Array.from(chooser.files ?? []);
    // Cleared so that choosing the same file again is noticed.
    chooser.value = '';
    for (const file of files.slice(0, imageSlots(files.length, this.images().length))) this.upload(file);
  }

  protected remove(at: number): void {
    this.images.update((images) => images.filter((_, index) => index !== at));
  }

  protected post(): void {
    if (!this.canPost()) return;
    this.sending.set(true);
    this.requests.add(
      this.service.create(this.text(), this.images()).subscribe({
        next: (answer) => {
          this.sending.set(false);
          if (!answer.success || !answer.data) return;
          this.posted.emit(answer.data);
          this.cancel();
        },
        error: (error: unknown) => {
          console.error('[Discover] the status post was not published:', error);
          this.sending.set(false);
        },
      }),
    );
  }

  private upload(file: File): void {
    this.uploads.update((count) => count + 1);
    const finished = () => this.uploads.update((count) => count - 1);
    this.uploading.add(
      this.service.uploadImage(file).subscribe({
        next: (answer) => {
          finished();
          // Only the service's own stored files are shown, as the page draws them as images.
          const url = answer.success ? imageSrc(answer.imageUrl) : null;
          if (url) this.images.update((images) => [...images, url].slice(0, MAX_STATUS_IMAGES));
        },
        error: (error: unknown) => {
          console.error('[Discover] an image was not uploaded:', error);
          finished();
        },
      }),
    );
  }
}
