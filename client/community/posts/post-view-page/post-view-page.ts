import { Location } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, effect, inject, input, untracked } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { RichText } from '../../../foundation/rich-text/rich-text';
import { imageSrc, playbackUrl } from '../../../realtime/chat-room/message-rules/safe-addresses';
import { formatMemberCount } from '../../presentation/community-look';
import { ReactionBadges } from '../../reactions/reaction-badges';
import { ReactionPicker } from '../../reactions/reaction-picker';
import { ReportDialog } from '../../report-dialog/report-dialog';
import { shortDate } from '../post-dates';
import { CommunityMark, PersonAvatar } from '../post-pictures';
import { postBackLink, profileLink } from '../post-rules';
import { PostComments } from './post-comments';
import { PostViewState } from './post-view-state';

/** One community post with its body, reactions and comments. */
@Component({
  selector: 'app-post-view',
  imports: [
    RouterLink,
    RichText,
    ReactionBadges,
    ReactionPicker,
    ReportDialog,
    PostComments,
    CommunityMark,
    PersonAvatar,
  ],
  providers: [PostViewState],
  templateUrl: './post-view-page.html',
  styleUrls: ['../comment-list.css', './post-view-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'post-view' },
})
export class PostViewPage {
  protected readonly state = inject(PostViewState);
  private readonly router = inject(Router);
  private readonly location = inject(Location);

  /** The community's id or slug, from the route. */
  readonly id = input('');
  /** The post's id or slug, from the route. */
  readonly postId = input('');

  protected readonly cover = computed(() => {
    const post = this.state.post();
    const video = playbackUrl(post?.muxPlaybackId);
    if (video) return { kind: 'video', src: video } as const;
    const image = imageSrc(post?.heroImageUrl);
    return image ? ({ kind: 'image', src: image } as const) : null;
  });
  protected readonly authorLink = computed(() =>
    profileLink(this.state.post()?.authorUsername, this.state.post()?.authorId),
  );
  protected readonly published = computed(() => shortDate(this.state.post()?.publishedAt));
  protected readonly mayReport = computed(() => {
    const viewer = this.state.viewerId();
    return !!viewer && viewer !== this.state.post()?.authorId;
  });
  protected readonly count = (value: number | null | undefined) => formatMemberCount(value ?? 0);

  constructor() {
    effect(() => {
      const [community, post] = [this.id(), this.postId()];
      untracked(() => this.state.open(community, post));
    });
  }

  protected back(): void {
    // The feed that opened the post leaves a mark in the history entry; it outlives a reload.
    const from = (this.location.getState() as { from?: unknown } | null)?.from;
    const link = postBackLink(from, this.state.post()?.communityId);
    void this.router.navigate(link.commands, link.queryParams ? { queryParams: link.queryParams } : {});
  }
}
