import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  computed,
  inject,
  input,
  output,
  signal,
  viewChild,
} from '@angular/core';
import { ImageAttributes } from './image-node';
import { CORNERS, Corner, draggedSize } from './image-size';

/** A size in pixels. */
export interface PixelSize {
  readonly width: number;
  readonly height: number;
}

/**
 * An image inside the editor. Selected, it shows a handle at each corner; dragging one resizes
 * the image live, keeping its shown proportion, and the size is handed on when the drag ends.
 */
@Component({
  selector: 'app-resizable-image-view',
  template: `
    <img
      #picture
      [src]="image().src"
      [alt]="image().alt ?? ''"
      [attr.title]="image().title"
      draggable="false"
      [style.height]="height()"
    />
    @if (selected() && editable()) {
      @for (corner of corners; track corner) {
        <span
          class="resize-handle"
          [attr.data-corner]="corner"
          aria-hidden="true"
          (pointerdown)="startDrag($event, corner)"
        ></span>
      }
    }
  `,
  styleUrl: './resizable-image-view.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    '[class]': 'alignClass()',
    '[class.selected]': 'selected()',
    '[class.sized]': 'width() !== null',
    '[style.width]': 'width()',
  },
})
export class ResizableImageView {
  readonly image = input.required<ImageAttributes>();
  readonly selected = input(false);
  readonly editable = input(true);
  /** A drag has ended at this size. */
  readonly resized = output<PixelSize>();

  private readonly picture = viewChild.required<ElementRef<HTMLImageElement>>('picture');
  private readonly dragging = signal<PixelSize | null>(null);
  private stopDrag: (() => void) | null = null;

  protected readonly corners = CORNERS;
  protected readonly alignClass = computed(() => (this.image().align ? `img-align-${this.image().align}` : ''));
  protected readonly width = computed(() => {
    const live = this.dragging();
    return live ? `${live.width}px` : this.image().width;
  });
  protected readonly height = computed(() => {
    const live = this.dragging();
    return live ? `${live.height}px` : this.image().height;
  });

  constructor() {
    inject(DestroyRef).onDestroy(() => this.stopDrag?.());
  }

  protected startDrag(event: PointerEvent, corner: Corner): void {
    event.preventDefault();
    event.stopPropagation();
    const shown = this.picture().nativeElement.getBoundingClientRect();
    const start = { width: shown.width, height: shown.height };
    const size = (at: PointerEvent) => draggedSize(start, corner, at.clientX - event.clientX);
    const move = (at: PointerEvent) => this.dragging.set(size(at));
    const end = (at: PointerEvent) => {
      this.stopDrag?.();
      if (at.type === 'pointerup') this.resized.emit(size(at));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
    this.stopDrag = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', end);
      this.dragging.set(null);
      this.stopDrag = null;
    };
  }
}
