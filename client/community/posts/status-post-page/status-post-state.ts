import { DestroyRef, Injectable, computed, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { Subscription } from 'rxjs';
import { errorMessage } from '../../../api/records/api-result';
import { StatusPost, StatusPostComment, StatusPostResult } from '../../../api/records/status-post';
import { StatusPostService } from '../../../api/status-post-service';
import { AuthService } from '../../../foundation/session/auth-service';
import { ReactionToggle } from '../../reactions/reaction-toggle';

/** Comments asked for at a time. */
export const STATUS_COMMENT_PAGE_SIZE = 20;
const NOT_FOUND = 'Post not found';
const LOAD_FAILED = 'Failed to load post';

/** The status post page's post, its comments page by page, and the image shown large; one per page. */
@Injectable()
export class StatusPostState {
  private readonly service = inject(StatusPostService);
  private readonly auth = inject(AuthService);
  private readonly router = inject(Router);
  /** The loads of the post shown; a new post or leaving the page drops them. */
  private loads = new Subscription();

  readonly post = signal<StatusPost | null>(null);
  readonly error = signal<string | null>(null);
  readonly comments = signal<readonly StatusPostComment[]>([]);
  /** All comments of the post, as the service counts them. */
  readonly total = signal(0);
  readonly page = signal(0);
  readonly loadingComments = signal(false);
  readonly commentText = signal('');
  readonly sending = signal(false);
  /** The image shown in the lightbox, by its place in the post. */
  readonly lightbox = signal<number | null>(null);
  readonly viewer = this.auth.user;
  readonly hasMore = computed(() => this.comments().length < this.total());

  private readonly reactions = new ReactionToggle<StatusPost, StatusPostResult>({
    read: () => this.post(),
    write: (post) => this.post.set(post),
    send: (post, key) => this.service.toggleReaction(post.id, key),
    // The answer is the whole post as the service now has it.
    adopt: (post, answer) => answer.data ?? post,
  });

  constructor() {
    inject(DestroyRef).onDestroy(() => this.loads.unsubscribe());
  }

  /** Starts over for another post: its first comments and the post itself. */
  open(id: string): void {
    this.loads.unsubscribe();
    this.loads = new Subscription();
    this.post.set(null);
    this.error.set(null);
    this.comments.set([]);
    this.total.set(0);
    this.page.set(0);
    this.loadingComments.set(false);
    this.sending.set(false);
    this.lightbox.set(null);
    this.commentText.set('');
    if (!id) return;
    this.loadComments(id, 1);
    this.loads.add(
      this.service.getById(id).subscribe({
        next: (answer) => {
          if (answer.success && answer.data) this.post.set(answer.data);
          else this.error.set(answer.message || NOT_FOUND);
        },
        error: (error: unknown) => this.error.set(errorMessage(error, LOAD_FAILED)),
      }),
    );
  }

  loadMore(): void {
    const post = this.post();
    if (post && !this.loadingComments()) this.loadComments(post.id, this.page() + 1);
  }

  react(key: string): void {
    this.reactions.toggle({ kind: 'react', key });
  }

  unreact(): void {
    this.reactions.toggle({ kind: 'unreact' });
  }

  /** Sends the typed comment; a failure only makes the send button usable again. */
  addComment(): void {
    const post = this.post();
    const text = this.commentText().trim();
    if (!post || !text || this.sending()) return;
    this.sending.set(true);
    this.service.addComment(post.id, text).subscribe({
      next: (answer) => {
        if (!this.shows(post)) return;
        this.sending.set(false);
        if (!answer.success || !answer.data) return;
        this.comments.update((list) => [...list, answer.data!]);
        this.countComments(+1);
        this.commentText.set('');
      },
      error: (error: unknown) => {
        console.error('[StatusPost] the comment was not added:', error);
        if (this.shows(post)) this.sending.set(false);
      },
    });
  }

  deleteComment(comment: StatusPostComment): void {
    const post = this.post();
    if (!post) return;
    this.service.deleteComment(post.id, comment.id).subscribe({
      next: (answer) => {
        if (!answer.success) return console.error('[StatusPost] the comment was not deleted:', answer.message);
        if (!this.shows(post)) return;
        this.comments.update((list) => list.filter((entry) => entry.id !== comment.id));
        this.countComments(-1);
      },
      error: (error: unknown) => console.error('[StatusPost] the comment was not deleted:', error),
    });
  }

  deletePost(): void {
    const post = this.post();
    if (!post) return;
    this.service.delete(post.id).subscribe({
      next: (answer) => {
        if (answer.success) void this.router.navigate(['/app']);
        else console.error('[StatusPost] the post was not deleted:', answer.message);
      },
      error: (error: unknown) => console.error('[StatusPost] the post was not deleted:', error),
    });
  }

  private loadComments(id: string, page: number): void {
    this.loadingComments.set(true);
    this.loads.add(
      this.service.getComments(id, page, STATUS_COMMENT_PAGE_SIZE).subscribe({
        next: (answer) => {
          this.loadingComments.set(false);
          if (!answer.success) return console.error('[StatusPost] comments were not loaded:', answer.message);
          // A comment written here meanwhile moves the pages by one; it is not listed twice.
          const known = new Set(this.comments().map((comment) => comment.id));
          const fresh = (answer.comments ?? []).filter((comment) => !known.has(comment.id));
          this.comments.update((list) => [...list, ...fresh]);
          this.total.set(answer.totalCount ?? this.comments().length);
          this.page.set(page);
        },
        error: (error: unknown) => {
          console.error('[StatusPost] comments were not loaded:', error);
          this.loadingComments.set(false);
        },
      }),
    );
  }

  /** Whether the page still shows this post; writes that land later must not touch another one. */
  private shows(post: StatusPost): boolean {
    return this.post()?.id === post.id;
  }

  private countComments(by: 1 | -1): void {
    this.total.update((total) => Math.max(0, total + by));
    const post = this.post();
    if (post) this.post.set({ ...post, commentCount: Math.max(0, (post.commentCount ?? 0) + by) });
  }
}
