import { HttpErrorResponse } from '@angular/common/http';
import { Injectable, computed, inject, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { isGuid } from '../../../api/api-path';
import { ApiService } from '../../../api/api-service';
import { errorMessage } from '../../../api/records/api-result';
import { Comment, PostView, PostViewResult, ReactionResult } from '../../../api/records/post';
import { AuthService } from '../../../foundation/session/auth-service';
import { ReactionToggle } from '../../reactions/reaction-toggle';
import { ReportChoice } from '../../report-dialog/report-dialog';

const NOT_FOUND = 'Post not found';
const LOAD_FAILED = 'Failed to load post';
/** Paid posts are refused with 403; the reader should learn why rather than see a generic failure. */
const PAID_ONLY = 'This post requires a paid subscription to access';

/** What the report dialog is open for. */
export interface ReportTarget {
  readonly contentType: 'post' | 'comment';
  readonly contentId: string;
}

/** The post page's post, its comments and reactions, and the report in progress; one per page. */
@Injectable()
export class PostViewState {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private loading?: Subscription;

  readonly post = signal<PostView | null>(null);
  /** Why the post could not be shown; null while loading or shown. */
  readonly error = signal<string | null>(null);
  readonly viewerId = computed(() => this.auth.user()?.id ?? null);
  readonly reportTarget = signal<ReportTarget | null>(null);
  readonly reportSubmitting = signal(false);

  private readonly reactions = new ReactionToggle<PostView, ReactionResult>({
    read: () => this.post(),
    write: (post) => this.post.set(post),
    send: (post, key) => this.api.togglePostReaction(post.communityId, post.id, key),
    adopt: (post, answer) => ({ ...post, reactions: answer.reactions ?? [], myReaction: answer.myReaction ?? null }),
  });

  /** Loads the post named by the route: by ids when both parts are ids, else by slugs. */
  open(community: string, post: string): void {
    this.loading?.unsubscribe();
    this.post.set(null);
    this.error.set(null);
    this.reportTarget.set(null);
    if (!community || !post) return;
    const request =
      isGuid(community) && isGuid(post)
        ? this.api.getPostView(community, post)
        : this.api.getPostViewBySlug(community, post);
    this.loading = request.subscribe({
      next: (answer: PostViewResult) => {
        if (answer.success && answer.post) this.post.set(answer.post);
        else this.error.set(answer.message || NOT_FOUND);
      },
      error: (error: unknown) => this.error.set(loadFailure(error)),
    });
  }

  react(key: string): void {
    this.reactions.toggle({ kind: 'react', key });
  }

  unreact(): void {
    this.reactions.toggle({ kind: 'unreact' });
  }

  /** A comment the service took goes first, as the newest. */
  commentAdded(postId: string, comment: Comment): void {
    this.update(postId, (post) => ({
      ...post,
      comments: [comment, ...(post.comments ?? [])],
      commentCount: (post.commentCount ?? 0) + 1,
    }));
  }

  commentDeleted(postId: string, commentId: string): void {
    this.update(postId, (post) => ({
      ...post,
      comments: (post.comments ?? []).filter((comment) => comment.id !== commentId),
      commentCount: Math.max(0, (post.commentCount ?? 0) - 1),
    }));
  }

  startReport(target: ReportTarget): void {
    this.reportTarget.set(target);
  }

  cancelReport(): void {
    if (!this.reportSubmitting()) this.reportTarget.set(null);
  }

  /** Sends the report; the dialog closes however the service answers, as there is nothing to retry. */
  sendReport(choice: ReportChoice): void {
    const target = this.reportTarget();
    if (!target || this.reportSubmitting()) return;
    this.reportSubmitting.set(true);
    const done = () => {
      this.reportSubmitting.set(false);
      this.reportTarget.set(null);
    };
    this.api.submitReport({ ...target, ...choice }).subscribe({
      next: done,
      error: (error: unknown) => {
        console.error('[PostView] the report was not sent:', error);
        done();
      },
    });
  }

  /** Changes the post shown, unless the page has moved on to another one meanwhile. */
  private update(postId: string, change: (post: PostView) => PostView): void {
    const post = this.post();
    if (post?.id === postId) this.post.set(change(post));
  }
}

function loadFailure(error: unknown): string {
  const status = error instanceof HttpErrorResponse ? error.status : 0;
  if (status === 403) return PAID_ONLY;
  if (status === 404) return NOT_FOUND;
  return errorMessage(error, LOAD_FAILED);
}
