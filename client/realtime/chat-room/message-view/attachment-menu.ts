import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  afterNextRender,
  Injector,
  inject,
  input,
  output,
  signal,
  viewChild,
  viewChildren,
} from '@angular/core';

/** The kinds the menu offers, in its order, with what each picker accepts. */
const KINDS = [
  { kind: 'image', label: 'Image', accept: 'image/*', multiple: true },
  { kind: 'video', label: 'Video', accept: 'video/*', multiple: false },
  { kind: 'file', label: 'File', accept: '', multiple: false },
] as const;

export type AttachmentKind = (typeof KINDS)[number]['kind'];

/** What the user picked in one of the menu's pickers. */
export interface PickedFiles {
  readonly kind: AttachmentKind;
  readonly files: readonly File[];
}

/**
 * The attachment button and its menu. The menu is keyboard driven like any menu: it opens on
 * the first entry, arrows move, Escape closes it and gives focus back to the button.
 */
@Component({
  selector: 'app-attachment-menu',
  template: `
    <div class="anchor" (focusout)="focusLeft($event)">
      <button
        #trigger
        type="button"
        class="trigger"
        aria-label="Add attachment"
        aria-haspopup="menu"
        [attr.aria-expanded]="open()"
        [disabled]="busy()"
        (click)="toggle()"
      >
        @if (!busy()) {
          <span aria-hidden="true">＋</span>
        } @else if (percent() !== null) {
          <span class="percent">{{ percent() }}%</span>
        } @else {
          <span class="spinner" role="status" aria-label="Uploading"></span>
        }
      </button>
      @if (open()) {
        <div class="menu" role="menu" aria-label="Attach" (keydown)="menuKey($event)">
          @for (entry of kinds; track entry.kind; let i = $index) {
            <button #item type="button" role="menuitem" class="item" tabindex="-1" (click)="pick(i)">
              {{ entry.label }}
            </button>
          }
        </div>
      }
      @for (entry of kinds; track entry.kind) {
        <input
          #picker
          type="file"
          hidden
          [accept]="entry.accept"
          [multiple]="entry.multiple"
          (change)="picked(entry.kind, picker)"
        />
      }
    </div>
  `,
  styleUrl: './attachment-menu.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AttachmentMenu {
  private readonly injector = inject(Injector);
  private readonly trigger = viewChild.required<ElementRef<HTMLButtonElement>>('trigger');
  private readonly items = viewChildren<ElementRef<HTMLButtonElement>>('item');
  private readonly pickers = viewChildren<ElementRef<HTMLInputElement>>('picker');
  protected readonly kinds = KINDS;
  protected readonly open = signal(false);

  /** A video or file is uploading: the button shows its progress and takes no choice. */
  readonly busy = input(false);
  readonly percent = input<number | null>(null);
  readonly chosen = output<PickedFiles>();

  protected toggle(): void {
    if (this.open()) return this.close(true);
    this.open.set(true);
    afterNextRender(() => this.items()[0]?.nativeElement.focus(), { injector: this.injector });
  }

  protected menuKey(event: KeyboardEvent): void {
    const items = this.items().map((item) => item.nativeElement);
    const at = items.indexOf(event.target as HTMLButtonElement);
    const moves: Record<string, number> = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 };
    if (event.key in moves) {
      event.preventDefault();
      items[(moves[event.key] + items.length) % items.length]?.focus();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      this.close(true);
    } else if (event.key === 'Tab') {
      this.close(false);
    }
  }

  protected pick(index: number): void {
    this.close(true);
    this.pickers()[index]?.nativeElement.click();
  }

  protected picked(kind: AttachmentKind, picker: HTMLInputElement): void {
    const files = Array.from(picker.files ?? []);
    // Emptied so that choosing the same file again is noticed.
    picker.value = '';
    if (files.length > 0) this.chosen.emit({ kind, files });
  }

  protected focusLeft(event: FocusEvent): void {
    const next = event.relatedTarget;
    if (this.open() && !(next instanceof Node && (event.currentTarget as HTMLElement).contains(next))) {
      this.close(false);
    }
  }

  private close(refocus: boolean): void {
    this.open.set(false);
    if (refocus) this.trigger().nativeElement.focus();
  }
}
