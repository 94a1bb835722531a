import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  computed,
  effect,
  inject,
  input,
  signal,
  untracked,
} from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { Comment } from '../../api/records/post';
import { VideoView } from '../../api/records/media';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { imageSrc, playbackUrl } from '../../realtime/chat-room/message-rules/safe-addresses';
import { ICONS } from '../home-tabs/icons';
import { MediaApi } from '../media-api';
import { MediaError } from '../media-error';
import { MediaLoad } from '../media-load';
import { videoView } from '../rules/load-outcome';
import { clockDuration, viewCountText } from '../rules/media-format';
import { homeTabLink, videoShareUrl } from '../rules/media-links';
import { VideoComments } from './video-comments';
import { WatchProgress } from './watch-progress';

export const COPIED_NOTICE_MS = 2000;
export const LIKE_ANIMATION_MS = 400;

/** The viewer's own marks on the video, changed at once and put right by the service's answer. */
interface Engagement {
  readonly liked: boolean;
  readonly likeCount: number;
  readonly bookmarked: boolean;
}

/** One video of the library with its engagement, comments and what to watch next. */
@Component({
  selector: 'app-video-player',
  imports: [EditorIcon, MediaError, RouterLink, VideoComments],
  templateUrl: './video-player-page.html',
  styleUrls: ['../media-page.css', './video-player-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'video-player' },
})
export class VideoPlayerPage {
  private readonly api = inject(MediaApi);
  private readonly router = inject(Router);
  private readonly progress = new WatchProgress();

  /** The community's id, from the route. */
  readonly id = input('');
  /** The video's id, from the route. */
  readonly videoId = input('');

  protected readonly icons = ICONS;
  protected readonly load = new MediaLoad<VideoView>(inject(Router));
  protected readonly video = this.load.item;
  protected readonly engagement = signal<Engagement>({ liked: false, likeCount: 0, bookmarked: false });
  protected readonly comments = signal<readonly Comment[]>([]);
  protected readonly commentCount = signal(0);
  protected readonly copied = signal(false);
  protected readonly bumping = signal(false);
  protected readonly src = computed(() => playbackUrl(this.video()?.muxPlaybackId));
  protected readonly switches = computed(() => {
    const video = this.video();
    // The creator turns likes on; the other switches are on unless turned off.
    return {
      likes: video?.likesEnabled === true,
      views: video?.viewCountEnabled !== false,
      bookmarks: video?.bookmarksEnabled !== false,
      share: video?.shareEnabled !== false,
      comments: video?.commentsEnabled !== false,
    };
  });
  protected readonly views = viewCountText;
  protected readonly duration = clockDuration;
  protected readonly thumbnail = imageSrc;
  private timers: ReturnType<typeof setTimeout>[] = [];

  constructor() {
    effect(() => {
      const [community, video] = [this.id(), this.videoId()];
      untracked(() => this.open(community, video));
    });
    effect(() => {
      const video = this.video();
      if (video) untracked(() => this.show(video));
    });
    inject(DestroyRef).onDestroy(() => {
      this.progress.stop();
      this.timers.forEach(clearTimeout);
    });
  }

  protected back(): void {
    const link = homeTabLink(this.id(), 'videos');
    void this.router.navigate(link.commands, { queryParams: link.queryParams });
  }

  protected timeUpdate(player: HTMLVideoElement): void {
    this.progress.start(player, (seconds, duration) =>
      this.api.updateVideoProgress(this.id(), this.videoId(), seconds, duration),
    );
  }

  protected toggleLike(): void {
    const before = this.engagement();
    this.engagement.set({
      ...before,
      liked: !before.liked,
      likeCount: Math.max(0, before.likeCount + (before.liked ? -1 : 1)),
    });
    this.bumping.set(true);
    this.later(() => this.bumping.set(false), LIKE_ANIMATION_MS);
    this.api.toggleVideoLike(this.id(), this.videoId()).subscribe({
      next: (answer) => {
        if (!answer.success) return this.engagement.set(before);
        this.engagement.update((now) => ({
          ...now,
          liked: answer.isLiked ?? now.liked,
          likeCount: answer.likeCount ?? now.likeCount,
        }));
      },
      error: () => this.engagement.set(before),
    });
  }

  protected toggleBookmark(): void {
    const before = this.engagement();
    this.engagement.set({ ...before, bookmarked: !before.bookmarked });
    this.api.toggleVideoBookmark(this.id(), this.videoId()).subscribe({
      next: (answer) => {
        if (!answer.success) return this.engagement.set(before);
        this.engagement.update((now) => ({ ...now, bookmarked: answer.isBookmarked ?? now.bookmarked }));
      },
      error: () => this.engagement.set(before),
    });
  }

  protected async share(): Promise<void> {
    try {
      await navigator.clipboard.writeText(videoShareUrl(this.id(), this.videoId()));
    } catch (failure) {
      console.error('[VideoPlayer] the address was not copied:', failure);
      return;
    }
    this.copied.set(true);
    this.later(() => this.copied.set(false), COPIED_NOTICE_MS);
  }

  protected commentAdded(comment: Comment): void {
    this.comments.update((list) => [comment, ...list]);
    this.commentCount.update((count) => count + 1);
  }

  protected commentRemoved(comment: Comment): void {
    this.comments.update((list) => list.filter((entry) => entry.id !== comment.id));
    this.commentCount.update((count) => Math.max(0, count - 1));
  }

  private open(community: string, videoId: string): void {
    this.progress.stop();
    this.load.start(community, this.api.getVideoView(community, videoId), {
      answer: (answer) => videoView.answer({ ...answer, item: answer.video }),
      failure: videoView.failure,
    });
  }

  /** Copies the answer's counters and the viewer's marks, which the page then changes on its own. */
  private show(video: VideoView): void {
    this.engagement.set({
      liked: video.isLikedByCurrentUser,
      likeCount: video.likeCount ?? 0,
      bookmarked: video.isBookmarkedByCurrentUser,
    });
    this.comments.set(video.comments ?? []);
    this.commentCount.set(video.commentCount ?? 0);
  }

  private later(run: () => void, ms: number): void {
    this.timers.push(setTimeout(run, ms));
  }
}
