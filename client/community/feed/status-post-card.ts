import { ChangeDetectionStrategy, Component, computed, inject, input, linkedSignal, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { map } from 'rxjs';
import { StatusPost, StatusPostComment, StatusPostResult } from '../../api/records/status-post';
import { StatusPostService } from '../../api/status-post-service';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { ImageLightbox } from '../image-lightbox/image-lightbox';
import { feedAge } from '../posts/post-dates';
import { PersonAvatar } from '../posts/post-pictures';
import { profileLink } from '../posts/post-rules';
import { ReactionToggle } from '../reactions/reaction-toggle';
import { CardCommentPanel, PanelComment } from './card-comment-panel';
import { CardComments } from './card-comments';
import { CardFooter } from './card-footer';
import { preview } from './feed-rules';
import { OffscreenSlot } from '../../foundation/offscreen/offscreen-slot';

/** A status post shows at most this many images. */
const MAX_IMAGES = 4;

/**
 * A status post in the feed: its author, text (cut, with "Show more" in place), images that
 * open large, reactions and an inline comment panel whose failures stay silent.
 *
 * Input: `statusPost`. The card keeps its own copy, which reactions and new comments change.
 */
@Component({
  selector: 'app-status-post-card',
  imports: [RouterLink, PersonAvatar, ImageLightbox, CardFooter, CardCommentPanel],
  templateUrl: './status-post-card.html',
  styleUrls: ['./feed-card.css', './image-grid.css', './status-post-card.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class StatusPostCard {
  private readonly slot = inject(OffscreenSlot, { optional: true });
  /** False while a long list keeps the card far out of sight with nothing drawn. */
  protected readonly drawn = computed(() => this.slot?.near() ?? true);
  private readonly service = inject(StatusPostService);

  readonly statusPost = input.required<StatusPost>();

  protected readonly shown = linkedSignal(() => this.statusPost());
  protected readonly authorLink = computed(() => profileLink(this.shown().author.username, this.shown().author.userId));
  protected readonly date = computed(() => feedAge(this.shown().createdAt));
  protected readonly expanded = signal(false);
  protected readonly preview = computed(() => preview(this.shown().content));
  protected readonly text = computed(() => (this.expanded() ? this.shown().content : this.preview().text));
  protected readonly images = computed(() =>
    (this.shown().images ?? []).slice(0, MAX_IMAGES).flatMap((url) => imageSrc(url) ?? []),
  );
  /** The image shown large, by its place in the post. */
  protected readonly lightbox = signal<number | null>(null);

  protected readonly comments = new CardComments<StatusPostComment>({
    load: (page, pageSize) => this.service.getComments(this.shown().id, page, pageSize),
    send: (content) =>
      this.service
        .addComment(this.shown().id, content)
        .pipe(map((answer) => ({ success: answer.success, message: answer.message, comment: answer.data }))),
    more: 'total',
    showFailures: () => false,
    added: () => this.shown.update((post) => ({ ...post, commentCount: (post.commentCount ?? 0) + 1 })),
  });
  protected readonly panelComments = computed<PanelComment[]>(() =>
    this.comments.comments().map((comment) => ({
      id: comment.id,
      line: {
        authorName: comment.author.displayName,
        imageUrl: comment.author.profileImageUrl,
        color: comment.author.profileColor,
        link: profileLink(comment.author.username, comment.author.userId),
        createdAt: comment.createdAt,
        age: feedAge(comment.createdAt),
        content: comment.content,
      },
    })),
  );

  private readonly reactions = new ReactionToggle<StatusPost, StatusPostResult>({
    read: () => this.shown(),
    write: (post) => this.shown.set(post),
    send: (post, key) => this.service.toggleReaction(post.id, key),
    // The answer is the whole post as the service now has it.
    adopt: (post, answer) => answer.data ?? post,
  });

  protected react(key: string): void {
    this.reactions.toggle({ kind: 'react', key });
  }

  protected unreact(): void {
    this.reactions.toggle({ kind: 'unreact' });
  }
}
