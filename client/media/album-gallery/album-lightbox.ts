import { A11yModule } from '@angular/cdk/a11y';
import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  afterNextRender,
  computed,
  input,
  linkedSignal,
  output,
  viewChild,
} from '@angular/core';
import { AlbumPhoto } from '../../api/records/media';

/** A photo with the address it is drawn from. */
export interface ShownPhoto {
  readonly photo: AlbumPhoto;
  readonly src: string;
}

/**
 * An album's photos one at a time, with each photo's title and description. The focus stays
 * inside while it is open; Escape, the backdrop and the close button close it, the arrow keys
 * and buttons step.
 */
@Component({
  selector: 'app-album-lightbox',
  imports: [A11yModule],
  template: `
    <div
      class="backdrop"
      role="dialog"
      aria-modal="true"
      [attr.aria-label]="label()"
      cdkTrapFocus
      (click)="backdropClicked($event)"
      (keydown)="key($event)"
    >
      <figure class="figure">
        <img class="image" [src]="current().src" [alt]="current().photo.title || current().photo.fileName" />
        @if (current().photo.title || current().photo.description) {
          <figcaption class="caption">
            @if (current().photo.title) {
              <strong>{{ current().photo.title }}</strong>
            }
            @if (current().photo.description) {
              <span>{{ current().photo.description }}</span>
            }
          </figcaption>
        }
      </figure>
      <button #closer type="button" class="control close" aria-label="Close" (click)="close.emit()">
        <span aria-hidden="true">✕</span>
      </button>
      @if (index() > 0) {
        <button type="button" class="control step previous" aria-label="Previous photo" (click)="step(-1)">
          <span aria-hidden="true">‹</span>
        </button>
      }
      @if (index() < photos().length - 1) {
        <button type="button" class="control step next" aria-label="Next photo" (click)="step(1)">
          <span aria-hidden="true">›</span>
        </button>
      }
      <p class="counter" aria-live="polite">{{ index() + 1 }} of {{ photos().length }}</p>
    </div>
  `,
  styleUrls: ['../../community/image-lightbox/image-lightbox.css', './album-lightbox.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AlbumLightbox {
  private readonly closer = viewChild.required<ElementRef<HTMLButtonElement>>('closer');

  readonly photos = input.required<readonly ShownPhoto[]>();
  readonly start = input(0);
  readonly close = output<void>();

  protected readonly index = linkedSignal(() =>
    Math.min(Math.max(0, this.start()), Math.max(0, this.photos().length - 1)),
  );
  protected readonly current = computed(() => this.photos()[this.index()]);
  protected readonly label = computed(() => `Photo ${this.index() + 1} of ${this.photos().length}`);

  constructor() {
    afterNextRender(() => this.closer().nativeElement.focus());
  }

  protected step(by: -1 | 1): void {
    const next = this.index() + by;
    if (next < 0 || next >= this.photos().length) return;
    // The step button goes away at either end; the focus must not go with it.
    if (next === 0 || next === this.photos().length - 1) this.closer().nativeElement.focus();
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
