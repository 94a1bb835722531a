import { ChangeDetectionStrategy, Component, computed, inject, input, linkedSignal, output } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { Comment, PostSummary, ReactionResult } from '../../api/records/post';
import { DEFAULT_PROFILE_COLOR } from '../../foundation/session/user';
import { imageSrc, playbackUrl } from '../../realtime/chat-room/message-rules/safe-addresses';
import { feedAge, shortDate } from '../posts/post-dates';
import { CommunityMark } from '../posts/post-pictures';
import { profileLink } from '../posts/post-rules';
import { ReactionToggle } from '../reactions/reaction-toggle';
import { CardCommentPanel, PanelComment } from './card-comment-panel';
import { CardComments } from './card-comments';
import { CardFooter } from './card-footer';
import { preview } from './feed-rules';
import { OffscreenSlot } from '../../foundation/offscreen/offscreen-slot';

/** Where a card is shown: the cross-community feed, or a community's own posts tab. */
export type PostCardVariant = 'discover' | 'community';

/** The community whose posts tab shows the card. */
export interface PostCardCommunity {
  readonly id: string;
  readonly name: string;
  readonly iconUrl?: string | null;
  readonly bannerColor?: string | null;
}

/** A video ready to play is shown in place of the cover image. */
const VIDEO_READY = 3;
/** Elements whose own click must not also open the post. */
const OWN_CLICKS = 'a, button, input, textarea, select, label, video, app-card-comment-panel, app-reaction-picker';

/**
 * A community post in a feed: header, title, preview, cover, reactions and an inline comment panel.
 *
 * Inputs: `post` (the summary record), `variant` ("discover": the community badge leads to the
 * community, dates are relative and comment failures are written in the panel; "community": the
 * header shows `community`, dates are written out and failures are silent), `community` (for
 * the "community" variant). Output: `lockedClick`, emitted when a locked card of the
 * "community" variant is activated, so the page can offer the membership; a locked card of the
 * "discover" variant does nothing.
 *
 * The title is the card's link for the keyboard; a click anywhere else on the card that is not
 * one of its controls opens the post too.
 */
@Component({
  selector: 'app-community-post-card',
  imports: [RouterLink, CommunityMark, CardFooter, CardCommentPanel],
  templateUrl: './community-post-card.html',
  styleUrls: ['./feed-card.css', './community-post-card.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CommunityPostCard {
  private readonly slot = inject(OffscreenSlot, { optional: true });
  /** False while a long list keeps the card far out of sight with nothing drawn. */
  protected readonly drawn = computed(() => this.slot?.near() ?? true);
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);

  readonly post = input.required<PostSummary>();
  readonly variant = input<PostCardVariant>('discover');
  readonly community = input<PostCardCommunity | null>(null);
  readonly lockedClick = output<void>();

  /** The post as shown: reactions and new comments change it before the feed hears of them. */
  protected readonly shown = linkedSignal(() => this.post());
  protected readonly discover = computed(() => this.variant() === 'discover');
  protected readonly locked = computed(() => this.shown().isLocked === true);
  protected readonly header = computed(() => {
    const post = this.shown();
    const community = this.community();
    if (!this.discover() && community) {
      return { name: community.name, iconUrl: community.iconUrl, color: community.bannerColor };
    }
    return {
      name: post.communityName,
      iconUrl: post.communityIconUrl,
      color: post.communityBannerColor || DEFAULT_PROFILE_COLOR,
    };
  });
  protected readonly date = computed(() => this.age(this.shown().publishedAt));
  protected readonly preview = computed(() => preview(this.shown().contentPreview));
  protected readonly link = computed(() => ['/app/community', this.shown().communityId, 'post', this.shown().id]);
  /** Tells the post page to lead back to the feed rather than to the community. */
  protected readonly linkState = computed(() => (this.discover() ? { from: 'discover' } : undefined));
  protected readonly media = computed(() => {
    const post = this.shown();
    const video = post.videoStatus === VIDEO_READY ? playbackUrl(post.muxPlaybackId) : null;
    if (video && !this.locked()) return { kind: 'video', src: video } as const;
    const image = imageSrc(post.heroImageUrl);
    return image ? ({ kind: 'image', src: image } as const) : null;
  });

  protected readonly comments = new CardComments<Comment>({
    load: (page, pageSize) => this.api.getPostComments(this.shown().communityId, this.shown().id, page, pageSize),
    send: (content) => this.api.createComment(this.shown().communityId, this.shown().id, { content }),
    more: 'hasMore',
    showFailures: () => this.discover(),
    added: () => this.shown.update((post) => ({ ...post, commentCount: (post.commentCount ?? 0) + 1 })),
  });
  protected readonly panelComments = computed<PanelComment[]>(() =>
    this.comments.comments().map((comment) => ({
      id: comment.id,
      line: {
        authorName: comment.authorName,
        imageUrl: comment.authorProfileImageUrl,
        color: comment.authorProfileColor,
        link: profileLink(comment.authorUsername, comment.authorId),
        createdAt: comment.createdAt,
        age: this.age(comment.createdAt),
        content: comment.content,
      },
    })),
  );

  private readonly reactions = new ReactionToggle<PostSummary, ReactionResult>({
    read: () => this.shown(),
    write: (post) => this.shown.set(post),
    send: (post, key) => this.api.togglePostReaction(post.communityId, post.id, key),
    adopt: (post, answer) => ({ ...post, reactions: answer.reactions ?? [], myReaction: answer.myReaction ?? null }),
  });

  protected react(key: string): void {
    this.reactions.toggle({ kind: 'react', key });
  }

  protected unreact(): void {
    this.reactions.toggle({ kind: 'unreact' });
  }

  /** A click on the card itself, outside its controls, stands for the title link. */
  protected cardClicked(event: MouseEvent): void {
    if ((event.target as Element | null)?.closest(OWN_CLICKS)) return;
    this.activate();
  }

  /** Opens the post; a locked one offers the membership instead, or nothing in the cross-community feed. */
  protected activate(): void {
    if (this.locked()) {
      if (!this.discover()) this.lockedClick.emit();
      return;
    }
    void this.router.navigate(this.link(), { state: this.linkState() });
  }

  private age(iso: string | null | undefined): string {
    return this.discover() ? feedAge(iso) : shortDate(iso);
  }
}
