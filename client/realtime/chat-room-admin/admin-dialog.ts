import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  afterNextRender,
  inject,
  input,
  output,
} from '@angular/core';
import { DOCUMENT } from '@angular/common';
import { CdkTrapFocus, _IdGenerator } from '@angular/cdk/a11y';

/**
 * A modal frame: focus moves into it when it opens, stays inside while it is open and returns to
 * where it was when it closes; Escape closes it.
 */
@Component({
  selector: 'app-admin-dialog',
  imports: [CdkTrapFocus],
  template: `
    <div class="backdrop">
      <div
        class="dialog"
        role="dialog"
        aria-modal="true"
        [attr.aria-labelledby]="titleId"
        cdkTrapFocus
        (keydown.escape)="closed.emit()"
      >
        <h2 class="title" [id]="titleId">{{ heading() }}</h2>
        <ng-content />
      </div>
    </div>
  `,
  styles: `
    .backdrop {
      position: fixed;
      inset: 0;
      z-index: 100;
      display: flex;
      align-items: center;
      justify-content: center;
      padding: 16px;
      background: rgba(0, 0, 0, 0.6);
    }
    .dialog {
      width: min(520px, 100%);
      max-height: 100%;
      overflow: auto;
      padding: 24px;
      border-radius: var(--border-radius-lg);
      background: var(--bg-elevated);
      color: var(--text-primary);
    }
    .title {
      margin: 0 0 16px;
      font-size: var(--font-size-xl);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AdminDialog {
  readonly heading = input.required<string>();
  readonly closed = output();

  protected readonly titleId = inject(_IdGenerator).getId('dialog-title-');

  constructor() {
    // Focus is moved here rather than by the trap's own capture, which skips fields it cannot
    // measure; the first field is where every dialog of this page starts.
    const document = inject(DOCUMENT);
    const opener = document.activeElement as HTMLElement | null;
    const host = inject<ElementRef<HTMLElement>>(ElementRef).nativeElement;
    afterNextRender(() => host.querySelector<HTMLElement>('input, textarea, select, button')?.focus());
    inject(DestroyRef).onDestroy(() => opener?.focus());
  }
}
