import { ChangeDetectionStrategy, Component, computed, effect, inject, input, signal } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { errorMessage } from '../../../api/records/api-result';
import { Comment, PostView } from '../../../api/records/post';
import { CommentForm } from '../comment-form';
import { CommentItem, commentLine } from '../comment-item';
import { commentAction } from '../post-rules';
import { PostViewState } from './post-view-state';

const ADD_FAILED = 'Failed to add comment';
/** Comments drawn with the post; more than a window's worth, so the first frame looks complete. */
export const FIRST_COMMENTS = 30;
/** Comments added per following frame, so a thread of hundreds never holds up the post itself. */
export const MORE_COMMENTS_PER_FRAME = 100;

const nextFrame: (run: () => void) => () => void =
  typeof requestAnimationFrame === 'function'
    ? (run) => {
        const handle = requestAnimationFrame(run);
        return () => cancelAnimationFrame(handle);
      }
    : (run) => {
        const handle = setTimeout(run, 16);
        return () => clearTimeout(handle);
      };

/** The comments under a community post: the form for members, then the list, newest first. */
@Component({
  selector: 'app-post-comments',
  imports: [CommentForm, CommentItem],
  templateUrl: './post-comments.html',
  styleUrls: ['../comment-list.css', './post-comments.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PostComments {
  private readonly api = inject(ApiService);
  private readonly state = inject(PostViewState);

  readonly post = input.required<PostView>();

  protected readonly text = signal('');
  protected readonly sending = signal(false);
  protected readonly error = signal<string | null>(null);
  protected readonly lines = computed(() =>
    (this.post().comments ?? []).map((comment) => ({
      comment,
      action: commentAction(this.state.viewerId(), comment.authorId, this.post().userRole),
      line: commentLine(comment),
    })),
  );

  private readonly drawnCount = signal(FIRST_COMMENTS);
  /** The comments drawn so far; the rest arrive a batch per frame. */
  protected readonly shown = computed(() => this.lines().slice(0, this.drawnCount()));

  constructor() {
    effect((onCleanup) => {
      const drawn = this.drawnCount();
      if (drawn >= this.lines().length) return;
      onCleanup(nextFrame(() => this.drawnCount.set(drawn + MORE_COMMENTS_PER_FRAME)));
    });
  }

  protected send(): void {
    const content = this.text().trim();
    if (!content || this.sending()) return;
    const post = this.post();
    this.sending.set(true);
    this.error.set(null);
    this.api.createComment(post.communityId, post.id, { content }).subscribe({
      next: (answer) => {
        this.sending.set(false);
        if (!answer.success || !answer.comment) return this.error.set(answer.message || ADD_FAILED);
        this.state.commentAdded(post.id, answer.comment);
        this.text.set('');
      },
      error: (error: unknown) => {
        this.sending.set(false);
        this.error.set(errorMessage(error, ADD_FAILED));
      },
    });
  }

  protected remove(comment: Comment): void {
    const post = this.post();
    this.api.deleteComment(post.communityId, comment.id).subscribe({
      next: (answer) => {
        if (answer.success) this.state.commentDeleted(post.id, comment.id);
        else console.error('[PostView] the comment was not deleted:', answer.message);
      },
      error: (error: unknown) => console.error('[PostView] the comment was not deleted:', error),
    });
  }

  protected report(comment: Comment): void {
    this.state.startReport({ contentType: 'comment', contentId: comment.id });
  }
}
