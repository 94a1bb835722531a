import { ChangeDetectionStrategy, Component, input, model, output } from '@angular/core';
import { COMMENT_MAX_LENGTH } from './post-rules';

/** The form that writes a comment: the text with its counter, the error line and "Post Comment". */
@Component({
  selector: 'app-comment-form',
  template: `
    <form class="form" (submit)="submit($event)">
      <label class="visually-hidden" [for]="fieldId()">Write a comment</label>
      <textarea
        [id]="fieldId()"
        name="comment"
        class="field"
        rows="3"
        placeholder="Write a comment..."
        [attr.maxlength]="maxLength"
        [value]="text()"
        (input)="text.set($any($event.target).value)"
      ></textarea>
      <p class="counter" aria-live="off">{{ text().length }}/{{ maxLength }}</p>
      @if (error(); as error) {
        <p class="error" role="alert">{{ error }}</p>
      }
      <div class="form-actions">
        <button type="submit" class="primary" [disabled]="sending() || !text().trim()">
          {{ sending() ? 'Posting...' : 'Post Comment' }}
        </button>
      </div>
    </form>
  `,
  styleUrls: ['./comment-list.css', './post-view-page/post-comments.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CommentForm {
  /** The id of the text field, unique on the page. */
  readonly fieldId = input.required<string>();
  readonly text = model('');
  readonly sending = input(false);
  readonly error = input<string | null>(null);
  /** The user sent the form; the text is not blank. */
  readonly send = output<void>();

  protected readonly maxLength = COMMENT_MAX_LENGTH;

  protected submit(event: Event): void {
    event.preventDefault();
    if (this.text().trim() && !this.sending()) this.send.emit();
  }
}
