import { A11yModule } from '@angular/cdk/a11y';
import { DOCUMENT } from '@angular/common';
import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, input, output, signal } from '@angular/core';
import { REPORT_REASONS, ReportReason } from './report-reasons';

/** What the reporter chose; details are left out when empty. */
export interface ReportChoice {
  readonly reason: ReportReason;
  readonly details?: string;
  readonly communityId?: string;
}

let nextId = 0;

/**
 * Asks why a post, comment, message or person is reported. The page that opens it sends the
 * report and says whether it went; while it is being sent the dialog cannot be dismissed, so
 * the outcome is not lost to a stray click.
 */
@Component({
  selector: 'app-report-dialog',
  imports: [A11yModule],
  templateUrl: './report-dialog.html',
  styleUrls: ['../confirm-dialog/confirm-dialog.css', './report-dialog.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ReportDialog {
  protected readonly id = `report-dialog-${++nextId}`;
  protected readonly reasons = REPORT_REASONS;

  /** Kind of the reported content: "post", "comment", "message" or "user". */
  readonly contentType = input.required<string>();
  readonly contentId = input.required<string>();
  readonly communityId = input<string | null>(null);
  /** The page is sending the report. */
  readonly submitting = input(false);
  /** Why the last attempt failed. */
  readonly error = input<string | null>(null);
  readonly reported = output<ReportChoice>();
  readonly cancel = output<void>();

  protected readonly reason = signal<ReportReason | null>(null);
  protected readonly details = signal('');
  protected readonly title = computed(() => {
    const type = this.contentType();
    return `Report ${type.charAt(0).toUpperCase()}${type.slice(1)}`;
  });

  constructor() {
    const before = inject(DOCUMENT).activeElement;
    inject(DestroyRef).onDestroy(() => {
      if (before instanceof HTMLElement) before.focus();
    });
  }

  protected dismiss(): void {
    if (!this.submitting()) this.cancel.emit();
  }

  protected submit(): void {
    const reason = this.reason();
    if (!reason || this.submitting()) return;
    const details = this.details().trim();
    const communityId = this.communityId();
    this.reported.emit({ reason, ...(details ? { details } : {}), ...(communityId ? { communityId } : {}) });
  }
}
