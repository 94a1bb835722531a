import { NgTemplateOutlet } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { fileSizeText } from '../message-rules/message-layout';
import { RoomAttachments } from '../room-messages/room-attachments';

/** What waits to go with the next send: image previews or a file, each removable until sent. */
@Component({
  selector: 'app-pending-attachments',
  imports: [NgTemplateOutlet],
  template: `
    @if (attachments.images().length > 0) {
      <ul class="images" aria-label="Images to send">
        @for (image of attachments.images(); track image.id) {
          <li class="image">
            @if (image.preview) {
              <img [src]="image.preview" [alt]="image.file.name" />
            }
            <button
              type="button"
              class="remove"
              [attr.aria-label]="'Remove ' + image.file.name"
              [disabled]="attachments.sending()"
              (click)="attachments.removeImage(image.id)"
            >
              <span aria-hidden="true">✕</span>
            </button>
            @if (attachments.sending()) {
              <ng-container *ngTemplateOutlet="bar" />
            }
          </li>
        }
      </ul>
    }
    @if (attachments.file(); as file) {
      <div class="file">
        <span class="file-icon" aria-hidden="true">📄</span>
        <span class="file-name">{{ file.name }}</span>
        <span class="file-size">{{ size() }}</span>
        <button
          type="button"
          class="remove"
          [attr.aria-label]="'Remove ' + file.name"
          [disabled]="attachments.sending()"
          (click)="attachments.removeFile()"
        >
          <span aria-hidden="true">✕</span>
        </button>
        @if (attachments.sending()) {
          <ng-container *ngTemplateOutlet="bar" />
        }
      </div>
    }
    @if (attachments.error(); as error) {
      <p class="error" role="alert">{{ error }}</p>
    }
    <ng-template #bar>
      <div class="progress">
        <div class="progress-fill" [style.width.%]="attachments.progress() ?? 0"></div>
        <span class="progress-text">{{ progressText() }}</span>
      </div>
    </ng-template>
  `,
  styleUrl: './pending-attachments.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PendingAttachments {
  protected readonly attachments = inject(RoomAttachments);
  protected readonly size = computed(() => fileSizeText(this.attachments.file()?.size ?? 0));
  protected readonly progressText = computed(() => {
    const percent = this.attachments.progress();
    return percent === null ? 'Uploading...' : `${percent}%`;
  });
}
