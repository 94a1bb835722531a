import { ChangeDetectionStrategy, Component, computed, effect, inject, input, untracked } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { StatusPostAuthor } from '../../../api/records/status-post';
import { imageSrc } from '../../../realtime/chat-room/message-rules/safe-addresses';
import { ImageLightbox } from '../../image-lightbox/image-lightbox';
import { ReactionBadges } from '../../reactions/reaction-badges';
import { ReactionPicker } from '../../reactions/reaction-picker';
import { displayNameOf } from '../../top-navbar/display-name';
import { CommentItem } from '../comment-item';
import { statusAge } from '../post-dates';
import { PersonAvatar } from '../post-pictures';
import { COMMENT_MAX_LENGTH, profileLink } from '../post-rules';
import { StatusPostState } from './status-post-state';

/** A status post has at most this many images. */
const MAX_IMAGES = 4;

/** One status post, a short personal post outside communities, with its comments. */
@Component({
  selector: 'app-status-post',
  imports: [RouterLink, PersonAvatar, CommentItem, ReactionPicker, ReactionBadges, ImageLightbox],
  providers: [StatusPostState],
  templateUrl: './status-post-page.html',
  styleUrls: ['../comment-list.css', './status-post-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'status-post' },
})
export class StatusPostPage {
  protected readonly state = inject(StatusPostState);
  private readonly router = inject(Router);

  /** The status post's id, from the route. */
  readonly id = input('');

  protected readonly maxLength = COMMENT_MAX_LENGTH;
  protected readonly age = statusAge;
  protected readonly images = computed(() =>
    (this.state.post()?.images ?? []).slice(0, MAX_IMAGES).flatMap((url) => imageSrc(url) ?? []),
  );
  protected readonly own = computed(() => {
    const viewer = this.state.viewer();
    return !!viewer && viewer.id === this.state.post()?.author.userId;
  });
  protected readonly viewerName = computed(() => {
    const viewer = this.state.viewer();
    return viewer ? displayNameOf(viewer) : '';
  });
  protected readonly comments = computed(() =>
    this.state.comments().map((comment) => ({
      comment,
      own: comment.author.userId === this.state.viewer()?.id,
      line: {
        authorName: comment.author.displayName,
        imageUrl: comment.author.profileImageUrl,
        color: comment.author.profileColor,
        link: this.link(comment.author),
        createdAt: comment.createdAt,
        age: statusAge(comment.createdAt),
        content: comment.content,
      },
    })),
  );
  protected readonly commentCount = computed(() => {
    const count = this.state.post()?.commentCount ?? 0;
    return `${count} ${count === 1 ? 'Comment' : 'Comments'}`;
  });

  constructor() {
    effect(() => {
      const id = this.id();
      untracked(() => this.state.open(id));
    });
  }

  protected link(author: StatusPostAuthor): string[] {
    return profileLink(author.username, author.userId);
  }

  protected back(): void {
    void this.router.navigate(['/app']);
  }

  protected send(event: Event): void {
    event.preventDefault();
    this.state.addComment();
  }
}
