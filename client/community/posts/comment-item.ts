import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';
import { RouterLink } from '@angular/router';
import { Comment } from '../../api/records/post';
import { commentAge } from './post-dates';
import { PersonAvatar } from './post-pictures';
import { profileLink } from './post-rules';

/** A comment as it is drawn, whichever kind of post it answers. */
export interface CommentLine {
  readonly authorName: string | null | undefined;
  readonly imageUrl: string | null | undefined;
  readonly color: string | null | undefined;
  /** The author's profile. */
  readonly link: readonly string[];
  readonly createdAt: string;
  /** The date as the page writes it. */
  readonly age: string;
  /** Plain text. */
  readonly content: string;
}

/** A stored comment as the list draws it, dated as on the post page. */
export function commentLine(comment: Comment): CommentLine {
  return {
    authorName: comment.authorName,
    imageUrl: comment.authorProfileImageUrl,
    color: comment.authorProfileColor,
    link: profileLink(comment.authorUsername, comment.authorId),
    createdAt: comment.createdAt,
    age: commentAge(comment.createdAt),
    content: comment.content,
  };
}

/** One comment: the author's picture and name leading to their profile, the date, the text and its one action. */
@Component({
  selector: 'app-comment-item',
  imports: [RouterLink, PersonAvatar],
  template: `
    <a class="author-picture" tabindex="-1" aria-hidden="true" [routerLink]="comment().link">
      <app-person-avatar [name]="comment().authorName" [imageUrl]="comment().imageUrl" [color]="comment().color" />
    </a>
    <div class="body">
      <div class="line">
        <a class="name" [routerLink]="comment().link">{{ comment().authorName }}</a>
        <time class="time" [attr.datetime]="comment().createdAt">{{ comment().age }}</time>
        @switch (action()) {
          @case ('delete') {
            <button
              type="button"
              class="icon-button"
              title="Delete comment"
              aria-label="Delete comment"
              (click)="remove.emit()"
            >
              <span aria-hidden="true">🗑</span>
            </button>
          }
          @case ('report') {
            <button
              type="button"
              class="icon-button"
              title="Report comment"
              aria-label="Report comment"
              (click)="report.emit()"
            >
              <span aria-hidden="true">⚑</span>
            </button>
          }
        }
      </div>
      <p class="text">{{ comment().content }}</p>
    </div>
  `,
  styleUrls: ['./comment-list.css', './comment-item.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'comment' },
})
export class CommentItem {
  readonly comment = input.required<CommentLine>();
  /** What the viewer may do with it: delete, report, or neither. */
  readonly action = input<'delete' | 'report' | null>(null);
  readonly remove = output<void>();
  readonly report = output<void>();
}
