import { Injectable, inject, signal } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { errorMessage } from '../../../api/records/api-result';
import { ChatMessage } from '../../../api/records/chat';
import { ReportChoice } from '../../report-dialog/report-dialog';

export const REPORT_SENT_TEXT = 'Thanks, your report was sent. Our moderators will review it.';
export const REPORT_FAILED_TEXT = 'The report could not be sent. Please try again.';

/**
 * Reports of other people's messages in the open room or conversation. The dialog stays open until the service
 * took the report, so a failure can be tried again without choosing everything anew.
 */
@Injectable()
export class RoomReport {
  private readonly api = inject(ApiService);

  /** The message being reported, with the community it belongs to (none for a direct message). */
  readonly target = signal<{ message: ChatMessage; communityId: string | null } | null>(null);
  readonly submitting = signal(false);
  readonly error = signal<string | null>(null);
  /** Said once a report went through, until the next one starts. */
  readonly sent = signal<string | null>(null);

  start(message: ChatMessage, communityId: string | null): void {
    this.target.set({ message, communityId });
    this.error.set(null);
    this.sent.set(null);
  }

  cancel(): void {
    if (!this.submitting()) this.target.set(null);
  }

  submit(choice: ReportChoice): void {
    const target = this.target();
    if (!target || this.submitting()) return;
    this.submitting.set(true);
    this.error.set(null);
    const failed = (text: string) => {
      this.submitting.set(false);
      this.error.set(text);
    };
    this.api
      .submitReport({
        contentType: 'message',
        contentId: target.message.id,
        reason: choice.reason,
        ...(choice.details ? { details: choice.details } : {}),
        ...(choice.communityId ? { communityId: choice.communityId } : {}),
      })
      .subscribe({
        next: (answer) => {
          if (answer.success === false) return failed(answer.message || REPORT_FAILED_TEXT);
          this.submitting.set(false);
          this.target.set(null);
          this.sent.set(REPORT_SENT_TEXT);
        },
        error: (error: unknown) => {
          console.error('submitReport error:', error);
          failed(errorMessage(error, REPORT_FAILED_TEXT));
        },
      });
  }
}
