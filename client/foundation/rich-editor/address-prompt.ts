import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  afterNextRender,
  computed,
  input,
  output,
  signal,
  viewChild,
} from '@angular/core';

/** What a prompt asks for and what happens with the answer. */
export interface PromptRequest {
  readonly label: string;
  readonly placeholder: string;
  /**
   * Takes the trimmed answer; returns a message to show when the answer cannot be used (the
   * prompt stays open with it), or null when the prompt is done.
   */
  readonly confirm: (value: string) => string | null;
}

let nextId = 0;

/**
 * A small modal that asks for an address. Enter or "Insert" confirms (only with some text),
 * Escape, "Cancel" or a press on the backdrop cancels. The focus stays inside while it is open.
 */
@Component({
  selector: 'app-address-prompt',
  templateUrl: './address-prompt.html',
  styleUrls: ['./address-prompt.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AddressPrompt {
  readonly request = input.required<PromptRequest>();
  /** The prompt is finished, by an answer or by cancelling. */
  readonly closed = output<void>();

  private readonly field = viewChild.required<ElementRef<HTMLInputElement>>('field');
  private readonly dialog = viewChild.required<ElementRef<HTMLElement>>('dialog');
  protected readonly id = `address-prompt-${nextId++}`;
  protected readonly value = signal('');
  protected readonly error = signal<string | null>(null);
  protected readonly blank = computed(() => this.value().trim() === '');

  constructor() {
    afterNextRender(() => this.field().nativeElement.focus());
  }

  protected edit(value: string): void {
    this.value.set(value);
    this.error.set(null);
  }

  protected confirm(): void {
    if (this.blank()) return;
    const problem = this.request().confirm(this.value().trim());
    if (problem === null) this.closed.emit();
    else this.error.set(problem);
  }

  protected key(event: KeyboardEvent): void {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      this.closed.emit();
    } else if (event.key === 'Enter' && event.target === this.field().nativeElement) {
      event.preventDefault();
      this.confirm();
    } else if (event.key === 'Tab') {
      this.keepFocusInside(event);
    }
  }

  protected backdrop(event: MouseEvent): void {
    if (event.target === event.currentTarget) this.closed.emit();
  }

  private keepFocusInside(event: KeyboardEvent): void {
    const stops = Array.from(this.dialog().nativeElement.querySelectorAll<HTMLElement>('input, button:not(:disabled)'));
    const first = stops[0];
    const last = stops[stops.length - 1];
    if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last?.focus();
    } else if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first?.focus();
    }
  }
}
