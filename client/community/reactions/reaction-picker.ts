import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  Injector,
  afterNextRender,
  computed,
  inject,
  input,
  output,
  signal,
  viewChild,
} from '@angular/core';
import { ReactionCount } from '../../api/records/post';
import { HOVER_OPEN_MS, LEAVE_GRACE_MS, TOUCH_HOLD_MS, choiceIntent, clickIntent } from './picker-rules';
import { REACTION_LOOKS, reactionLook } from './reaction-kinds';
import { ReactionIntent, totalReactions } from './reaction-list';

const NO_REACTION = { icon: '♡', label: 'Like' } as const;

let nextId = 0;

/**
 * The reaction button of a post: a click likes or takes the reaction back; resting the pointer
 * or a finger on it, or the "More reactions" button beside it, opens the row of all six. The row
 * is a menu for the keyboard: arrow keys move between the reactions, Escape closes it.
 */
@Component({
  selector: 'app-reaction-picker',
  templateUrl: './reaction-picker.html',
  styleUrl: './reaction-picker.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(document:click)': 'clickedSomewhere($event)' },
})
export class ReactionPicker {
  private readonly injector = inject(Injector);
  private readonly host: HTMLElement = inject(ElementRef).nativeElement;
  private readonly main = viewChild.required<ElementRef<HTMLButtonElement>>('main');
  private readonly row = viewChild<ElementRef<HTMLElement>>('row');

  readonly reactions = input<readonly ReactionCount[] | null | undefined>([]);
  readonly myReaction = input<string | null | undefined>(null);
  readonly disabled = input(false);
  /** Draws the label for assistive technology only. */
  readonly compact = input(false);
  readonly react = output<string>();
  readonly unreact = output<void>();

  protected readonly rowId = `reaction-row-${++nextId}`;
  protected readonly looks = REACTION_LOOKS;
  protected readonly open = signal(false);
  /** The option that takes the focus in the row. */
  protected readonly active = signal(0);
  protected readonly shown = computed(() => (this.myReaction() ? reactionLook(this.myReaction()) : NO_REACTION));
  protected readonly total = computed(() => totalReactions(this.reactions()));

  private openTimer: ReturnType<typeof setTimeout> | undefined;
  private closeTimer: ReturnType<typeof setTimeout> | undefined;
  private holdTimer: ReturnType<typeof setTimeout> | undefined;
  private pointerOnRow = false;
  private heldOpen = false;

  constructor() {
    inject(DestroyRef).onDestroy(() => this.clearTimers());
  }

  protected click(): void {
    this.close();
    this.emit(clickIntent(this.myReaction()));
  }

  protected choose(key: string): void {
    this.close();
    this.main().nativeElement.focus();
    this.emit(choiceIntent(key, this.myReaction()));
  }

  protected pointerEntered(): void {
    clearTimeout(this.closeTimer);
    if (this.open() || this.disabled()) return;
    clearTimeout(this.openTimer);
    this.openTimer = setTimeout(() => this.show(), HOVER_OPEN_MS);
  }

  protected pointerLeft(): void {
    clearTimeout(this.openTimer);
    clearTimeout(this.closeTimer);
    this.closeTimer = setTimeout(() => {
      if (!this.pointerOnRow) this.close();
    }, LEAVE_GRACE_MS);
  }

  protected pointerOnRowChanged(on: boolean): void {
    this.pointerOnRow = on;
    if (on) clearTimeout(this.closeTimer);
    else this.close();
  }

  protected touchStarted(): void {
    clearTimeout(this.holdTimer);
    if (this.disabled()) return;
    this.holdTimer = setTimeout(() => {
      this.heldOpen = true;
      this.show();
    }, TOUCH_HOLD_MS);
  }

  protected touchEnded(event: Event): void {
    clearTimeout(this.holdTimer);
    // The finger that opened the row must not also like the post with the click it would make.
    if (this.heldOpen && event.cancelable) event.preventDefault();
    this.heldOpen = false;
  }

  protected touchCancelled(): void {
    clearTimeout(this.holdTimer);
    this.heldOpen = false;
  }

  /** The "More reactions" button: opens the row with the focus on the held reaction, or closes it. */
  protected toggleRow(): void {
    if (this.open()) this.close();
    else this.openWithFocus();
  }

  /** ArrowUp on the reaction button opens the row above it. */
  protected arrowUp(event: Event): void {
    event.preventDefault();
    this.openWithFocus();
  }

  protected rowKey(event: KeyboardEvent): void {
    const last = this.looks.length - 1;
    const moves: Record<string, number> = {
      ArrowRight: this.active() === last ? 0 : this.active() + 1,
      ArrowDown: this.active() === last ? 0 : this.active() + 1,
      ArrowLeft: this.active() === 0 ? last : this.active() - 1,
      ArrowUp: this.active() === 0 ? last : this.active() - 1,
      Home: 0,
      End: last,
    };
    if (event.key in moves) {
      event.preventDefault();
      this.focusOption(moves[event.key]);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      this.close();
      this.main().nativeElement.focus();
    }
  }

  protected focusLeftRow(event: FocusEvent): void {
    if (!(event.relatedTarget instanceof Node) || !this.host.contains(event.relatedTarget)) this.close();
  }

  protected clickedSomewhere(event: Event): void {
    if (this.open() && !(event.target instanceof Node && this.host.contains(event.target))) this.close();
  }

  private openWithFocus(): void {
    if (this.disabled()) return;
    this.show();
    this.focusOption(
      Math.max(
        0,
        this.looks.findIndex((look) => look.key === this.myReaction()),
      ),
    );
  }

  private show(): void {
    if (!this.disabled()) this.open.set(true);
  }

  private close(): void {
    this.clearTimers();
    this.pointerOnRow = false;
    this.open.set(false);
  }

  private focusOption(index: number): void {
    this.active.set(index);
    // A row that has just opened is drawn by the next render.
    afterNextRender(() => this.row()?.nativeElement.querySelectorAll('button')[index]?.focus(), {
      injector: this.injector,
    });
  }

  private emit(intent: ReactionIntent): void {
    if (intent.kind === 'react') this.react.emit(intent.key);
    else this.unreact.emit();
  }

  private clearTimers(): void {
    clearTimeout(this.openTimer);
    clearTimeout(this.closeTimer);
    clearTimeout(this.holdTimer);
  }
}
