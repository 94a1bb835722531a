import { ChangeDetectionStrategy, Component, computed, inject, input, output, signal } from '@angular/core';
import { errorMessage } from '../../api/records/api-result';
import { Comment } from '../../api/records/post';
import { CommentForm } from '../../community/posts/comment-form';
import { CommentItem, commentLine } from '../../community/posts/comment-item';
import { commentAction } from '../../community/posts/post-rules';
import { AuthService } from '../../foundation/session/auth-service';
import { MediaApi } from '../media-api';
import { viewerRole } from '../rules/viewer-role';

const ADD_FAILED = 'Failed to add comment';

/** The comments under a library video: the form for members, then the list, newest first. */
@Component({
  selector: 'app-video-comments',
  imports: [CommentForm, CommentItem],
  templateUrl: './video-comments.html',
  styleUrls: ['../../community/posts/comment-list.css', '../../community/posts/post-view-page/post-comments.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class VideoComments {
  private readonly api = inject(MediaApi);
  private readonly auth = inject(AuthService);

  readonly communityId = input.required<string>();
  readonly videoId = input.required<string>();
  readonly comments = input.required<readonly Comment[]>();
  readonly commentCount = input(0);
  readonly isMember = input(false);
  /** The viewer's role as the service sends it; read as the numbered role of every other page. */
  readonly userRole = input<number | string | null | undefined>(null);
  readonly added = output<Comment>();
  readonly removed = output<Comment>();

  protected readonly text = signal('');
  protected readonly sending = signal(false);
  protected readonly error = signal<string | null>(null);
  protected readonly lines = computed(() => {
    const viewer = this.auth.user()?.id ?? null;
    const role = viewerRole(this.userRole());
    return this.comments().map((comment) => ({
      comment,
      // Video comments can be deleted but not reported.
      action: commentAction(viewer, comment.authorId, role) === 'delete' ? ('delete' as const) : null,
      line: commentLine(comment),
    }));
  });

  protected send(): void {
    const content = this.text().trim();
    if (!content || this.sending()) return;
    this.sending.set(true);
    this.error.set(null);
    this.api.createVideoComment(this.communityId(), this.videoId(), content).subscribe({
      next: (answer) => {
        this.sending.set(false);
        if (!answer.success || !answer.comment) return this.error.set(answer.message || ADD_FAILED);
        this.added.emit(answer.comment);
        this.text.set('');
      },
      error: (failure: unknown) => {
        this.sending.set(false);
        this.error.set(errorMessage(failure, ADD_FAILED));
      },
    });
  }

  protected remove(comment: Comment): void {
    this.api.deleteVideoComment(this.communityId(), comment.id).subscribe({
      next: (answer) => {
        if (answer.success) this.removed.emit(comment);
        else console.error('[VideoPlayer] the comment was not deleted:', answer.message);
      },
      error: (failure: unknown) => console.error('[VideoPlayer] the comment was not deleted:', failure),
    });
  }
}
