import { A11yModule } from '@angular/cdk/a11y';
import { DOCUMENT } from '@angular/common';
import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  afterNextRender,
  computed,
  inject,
  input,
  linkedSignal,
  output,
  viewChild,
} from '@angular/core';

/** What is written under an image. */
export interface ImageCaption {
  readonly title?: string | null;
  readonly description?: string | null;
}

/**
 * Shows images one at a time over the whole window. The focus stays inside while it is open and
 * goes back where it was when it closes; Escape, the backdrop and the close button close it, the
 * arrow keys and buttons step between the images.
 */
@Component({
  selector: 'app-image-lightbox',
  imports: [A11yModule],
  template: `
    <div
      class="backdrop"
      role="dialog"
      aria-modal="true"
      aria-label="Image viewer"
      cdkTrapFocus
      [cdkTrapFocusAutoCapture]="true"
      (click)="backdropClicked($event)"
      (keydown)="key($event)"
    >
      <img class="image" [src]="images()[index()]" [alt]="caption()?.title || description()" />
      @if (caption()?.title || caption()?.description) {
        <p class="caption">
          @if (caption()!.title) {
            <strong>{{ caption()!.title }}</strong>
          }
          @if (caption()!.description) {
            <span>{{ caption()!.description }}</span>
          }
        </p>
      }
      <button #closer type="button" class="control close" aria-label="Close image viewer" (click)="close.emit()">
        <span aria-hidden="true">✕</span>
      </button>
      @if (index() > 0) {
        <button type="button" class="control step previous" aria-label="Previous image" (click)="step(-1)">
          <span aria-hidden="true">‹</span>
        </button>
      }
      @if (index() < images().length - 1) {
        <button type="button" class="control step next" aria-label="Next image" (click)="step(1)">
          <span aria-hidden="true">›</span>
        </button>
      }
      @if (images().length > 1) {
        <p class="counter" aria-live="polite">{{ index() + 1 }}{{ counterJoin() }}{{ images().length }}</p>
      }
    </div>
  `,
  styleUrl: './image-lightbox.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ImageLightbox {
  private readonly document = inject(DOCUMENT);
  private readonly closer = viewChild.required<ElementRef<HTMLButtonElement>>('closer');

  readonly images = input.required<readonly string[]>();
  readonly currentIndex = input(0);
  /** Per image, a title and description to show under it. */
  readonly captions = input<readonly (ImageCaption | null)[]>([]);
  /** What stands between the position and the count: "2 / 5", or " of " for "2 of 5". */
  readonly counterJoin = input(' / ');
  readonly close = output<void>();

  protected readonly index = linkedSignal(() =>
    Math.min(Math.max(0, this.currentIndex()), Math.max(0, this.images().length - 1)),
  );
  protected readonly caption = computed(() => this.captions()[this.index()] ?? null);
  protected readonly description = computed(() =>
    this.images().length > 1 ? `Image ${this.index() + 1} of ${this.images().length}` : 'Image',
  );

  constructor() {
    // The close button takes the focus at once, so Escape and the arrow keys work from the start.
    afterNextRender(() => this.closer().nativeElement.focus());
  }

  protected step(by: -1 | 1): void {
    const next = this.index() + by;
    if (next < 0 || next >= this.images().length) return;
    // The step button goes away at the first or last image; the focus must not go with it.
    const last = by < 0 ? next === 0 : next === this.images().length - 1;
    const button = this.document.activeElement;
    if (last && button?.classList.contains(by < 0 ? 'previous' : 'next')) this.closer().nativeElement.focus();
    this.index.set(next);
  }

  protected key(event: KeyboardEvent): void {
    const actions: Record<string, () => void> = {
      Escape: () => this.close.emit(),
      ArrowLeft: () => this.step(-1),
      ArrowRight: () => this.step(1),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  }

  protected backdropClicked(event: MouseEvent): void {
    if (event.target === event.currentTarget) this.close.emit();
  }
}
