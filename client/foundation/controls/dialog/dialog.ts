import { A11yModule } from '@angular/cdk/a11y';
import { DOCUMENT } from '@angular/common';
import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  afterNextRender,
  inject,
  input,
  output,
  viewChild,
} from '@angular/core';
import { controlId } from '../control-id';

/**
 * A modal dialog over the page, shown while it exists: render it under an @if and remove it
 * on `closed`. It is named by its title, keeps the focus inside (Tab wraps), starts it on the
 * first control (or the element marked `data-autofocus`), closes on Escape, the close button
 * or the backdrop, and gives the focus back to where it was when it opened.
 */
@Component({
  selector: 'app-dialog',
  imports: [A11yModule],
  template: `
    <div class="backdrop" (click)="closed.emit()"></div>
    <div
      #panel
      class="panel"
      role="dialog"
      aria-modal="true"
      [attr.aria-labelledby]="id"
      cdkTrapFocus
      (keydown.escape)="closed.emit()"
    >
      <div class="head">
        <h2 class="title" [id]="id">{{ title() }}</h2>
        <button type="button" class="btn btn-ghost close" aria-label="Close" (click)="closed.emit()">✕</button>
      </div>
      <ng-content />
    </div>
  `,
  styles: `
    :host {
      position: fixed;
      inset: 0;
      z-index: 60;
      display: flex;
      align-items: center;
      justify-content: center;
      padding: 16px;
    }
    .backdrop {
      position: absolute;
      inset: 0;
      background: rgb(0 0 0 / 55%);
    }
    .panel {
      position: relative;
      width: min(var(--dialog-width, 480px), 100%);
      max-height: 100%;
      overflow: auto;
      padding: 20px;
      border: 1px solid var(--border-color);
      border-radius: var(--border-radius-lg);
      background: var(--bg-elevated);
      color: var(--text-primary);
      box-shadow: 0 12px 32px rgb(0 0 0 / 30%);
    }
    .head {
      display: flex;
      align-items: center;
      justify-content: space-between;
      gap: 12px;
      margin-bottom: 12px;
    }
    .title {
      margin: 0;
      font-size: var(--font-size-lg);
      font-weight: var(--font-weight-semibold);
    }
    .close {
      min-width: 32px;
      min-height: 32px;
      padding: 0;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class Dialog {
  /** The dialog's heading and accessible name. */
  readonly title = input.required<string>();
  /** Escape, the close button or the backdrop asked for the dialog to close. */
  readonly closed = output<void>();

  protected readonly id = controlId('dialog-title');
  private readonly panel = viewChild.required<ElementRef<HTMLElement>>('panel');

  constructor() {
    const before = inject(DOCUMENT).activeElement;
    afterNextRender(() => {
      const panel = this.panel().nativeElement;
      // The page's own first control, not the close button, unless the page names one.
      const first =
        panel.querySelector<HTMLElement>('[data-autofocus]') ??
        panel.querySelector<HTMLElement>(
          '.head ~ * :is(input, select, textarea, button, a[href]):not(:disabled), .head ~ :is(input, select, textarea, button, a[href]):not(:disabled)',
        ) ??
        panel.querySelector<HTMLElement>('.close');
      first?.focus();
    });
    inject(DestroyRef).onDestroy(() => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    });
  }
}
