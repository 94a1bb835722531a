import { A11yModule } from '@angular/cdk/a11y';
import { ChangeDetectionStrategy, Component, ElementRef, inject, input, output } from '@angular/core';
import { EMOJI_CATEGORIES } from './emoji-data';
import { PICKER_WIDTH } from './picker-placement';

/** The emoji picker of a message: every category under its heading; choosing one toggles it. */
@Component({
  selector: 'app-emoji-picker',
  imports: [A11yModule],
  template: `
    <div
      class="picker"
      role="dialog"
      aria-label="Choose a reaction"
      cdkTrapFocus
      [cdkTrapFocusAutoCapture]="true"
      [style.top.px]="top()"
      [style.left.px]="left()"
      [style.width.px]="width"
      (keydown.escape)="closed.emit()"
    >
      @for (category of categories; track category.name) {
        <h2 class="heading">{{ category.name }}</h2>
        <div class="grid">
          @for (emoji of category.emoji; track emoji) {
            <button type="button" class="emoji" [attr.aria-label]="emoji" (click)="chosen.emit(emoji)">
              {{ emoji }}
            </button>
          }
        </div>
      }
    </div>
  `,
  styles: `
    .picker {
      position: fixed;
      z-index: 40;
      max-height: 360px;
      overflow-y: auto;
      padding: 8px;
      border: 1px solid var(--border-color);
      border-radius: 8px;
      background: var(--bg-elevated);
      box-shadow: 0 8px 24px rgb(0 0 0 / 25%);
    }
    .heading {
      margin: 8px 4px 4px;
      color: var(--text-secondary);
      font-size: var(--font-size-xs);
      font-weight: var(--font-weight-semibold);
    }
    .grid {
      display: grid;
      grid-template-columns: repeat(8, 1fr);
    }
    .emoji {
      height: 36px;
      border: none;
      border-radius: 4px;
      background: none;
      font-size: 20px;
      cursor: pointer;
    }
    .emoji:hover,
    .emoji:focus-visible {
      background: var(--bg-hover);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(document:click)': 'outside($event)' },
})
export class EmojiPicker {
  private readonly element = inject(ElementRef<HTMLElement>);
  protected readonly categories = EMOJI_CATEGORIES;
  protected readonly width = PICKER_WIDTH;

  readonly top = input.required<number>();
  readonly left = input.required<number>();
  readonly chosen = output<string>();
  readonly closed = output<void>();

  /** A click outside the picker and the buttons that open it closes it. */
  protected outside(event: MouseEvent): void {
    const target = event.target as Element | null;
    if (!target || this.element.nativeElement.contains(target) || target.closest('.picker-button')) return;
    this.closed.emit();
  }
}
