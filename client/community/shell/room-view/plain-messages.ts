import { DatePipe } from '@angular/common';
import { ChangeDetectionStrategy, Component, input } from '@angular/core';
import { ChatMessage } from '../../../api/records/chat';

/** Messages as plain lines: author, time and text, the text never read as markup. */
@Component({
  selector: 'app-plain-messages',
  imports: [DatePipe],
  template: `
    <ol class="messages">
      @for (message of messages(); track message.id) {
        <li class="message" [id]="'message-' + message.id">
          <p class="meta">
            <span class="author">{{ message.author.firstName }} {{ message.author.lastName }}</span>
            <time class="time" [attr.datetime]="message.createdAt">{{ message.createdAt | date: 'short' }}</time>
          </p>
          <p class="text">{{ message.content }}</p>
        </li>
      }
    </ol>
  `,
  styles: `
    .messages {
      margin: 0;
      padding: 16px 0;
      list-style: none;
    }
    .message {
      padding: 6px 16px;
    }
    .message:hover {
      background: var(--bg-secondary);
    }
    .meta,
    .text {
      margin: 0;
    }
    .meta {
      display: flex;
      align-items: baseline;
      gap: 8px;
    }
    .author {
      font-weight: var(--font-weight-semibold);
    }
    .time {
      color: var(--text-muted);
      font-size: var(--font-size-xs);
    }
    .text {
      color: var(--text-secondary);
      white-space: pre-wrap;
      overflow-wrap: anywhere;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PlainMessages {
  readonly messages = input.required<readonly ChatMessage[]>();
}
