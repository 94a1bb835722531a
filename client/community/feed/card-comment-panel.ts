import { ChangeDetectionStrategy, Component, computed, inject, input } from '@angular/core';
import { AuthService } from '../../foundation/session/auth-service';
import { CommentItem, CommentLine } from '../posts/comment-item';
import { PersonAvatar } from '../posts/post-pictures';
import { COMMENT_MAX_LENGTH } from '../posts/post-rules';
import { displayNameOf } from '../top-navbar/display-name';
import { CardComments } from './card-comments';

/** A comment of the panel, drawn the same way whichever post it answers. */
export interface PanelComment {
  readonly id: string;
  readonly line: CommentLine;
}

let nextId = 0;

/** The comment panel under a feed card: its comments, "View more comments" and the viewer's input. */
@Component({
  selector: 'app-card-comment-panel',
  imports: [CommentItem, PersonAvatar],
  templateUrl: './card-comment-panel.html',
  styleUrls: [
    '../posts/comment-list.css',
    '../shell/shell-sidebar/conversation-list/spinner.css',
    './card-comment-panel.css',
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CardCommentPanel {
  private readonly auth = inject(AuthService);

  readonly state = input.required<CardComments<unknown>>();
  readonly comments = input.required<readonly PanelComment[]>();
  /** Names the region and the input for assistive technology, as a feed holds many panels. */
  readonly label = input('Comments');

  protected readonly fieldId = `card-comment-${++nextId}`;
  protected readonly maxLength = COMMENT_MAX_LENGTH;
  protected readonly viewer = this.auth.user;
  protected readonly viewerName = computed(() => {
    const viewer = this.viewer();
    return viewer ? displayNameOf(viewer) : '';
  });

  /** Enter sends; Shift+Enter keeps the new line. */
  protected keydown(event: KeyboardEvent): void {
    if (event.key !== 'Enter' || event.shiftKey || event.isComposing) return;
    event.preventDefault();
    this.state().send();
  }

  protected submit(event: Event): void {
    event.preventDefault();
    this.state().send();
  }
}
