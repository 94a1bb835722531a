import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  computed,
  effect,
  inject,
  input,
  signal,
  untracked,
  viewChild,
} from '@angular/core';
import { Router } from '@angular/router';
import { PodcastEpisodeView } from '../../api/records/media';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { ICONS } from '../home-tabs/icons';
import { MediaApi } from '../media-api';
import { MediaError } from '../media-error';
import { MediaLoad } from '../media-load';
import { episodeView } from '../rules/load-outcome';
import { clockDuration } from '../rules/media-format';
import { episodeAudioSrc, homeTabLink } from '../rules/media-links';
import { SEEK_STEP_SECONDS, SKIP_SECONDS, barPercent, jumped, seekTarget, volumeLevel } from './player-rules';

const VOLUME_PATHS = {
  muted: 'M11 5L6 9H2v6h4l5 4zM23 9l-6 6M17 9l6 6',
  low: 'M11 5L6 9H2v6h4l5 4zM15.5 8.5a5 5 0 0 1 0 7',
  full: 'M11 5L6 9H2v6h4l5 4zM15.5 8.5a5 5 0 0 1 0 7M19 5a10 10 0 0 1 0 14',
} as const;

/**
 * One podcast episode in the page's own player. The audio element lives only while an episode is
 * shown, so its listeners go with it when the episode changes or the page closes.
 */
@Component({
  selector: 'app-podcast-player',
  imports: [EditorIcon, MediaError],
  templateUrl: './podcast-player-page.html',
  styleUrls: ['../media-page.css', './podcast-player-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'podcast-player' },
})
export class PodcastPlayerPage {
  private readonly api = inject(MediaApi);
  private readonly router = inject(Router);
  private readonly audio = viewChild<ElementRef<HTMLAudioElement>>('audio');

  /** The community's id, from the route. */
  readonly id = input('');
  /** The episode's id, from the route. */
  readonly episodeId = input('');

  protected readonly icons = ICONS;
  protected readonly load = new MediaLoad<PodcastEpisodeView>(inject(Router));
  protected readonly episode = this.load.item;
  protected readonly playing = signal(false);
  protected readonly position = signal(0);
  protected readonly duration = signal(0);
  protected readonly bufferedEnd = signal(0);
  protected readonly volume = signal(1);
  protected readonly muted = signal(false);

  protected readonly src = computed(() => {
    const episode = this.episode();
    return episode ? episodeAudioSrc(episode) : null;
  });
  protected readonly cover = computed(() => {
    const episode = this.episode();
    return imageSrc(episode?.coverImageUrl) ?? imageSrc(episode?.categoryCoverImageUrl);
  });
  protected readonly playedPercent = computed(() => barPercent(this.position(), this.duration()));
  protected readonly bufferedPercent = computed(() => barPercent(this.bufferedEnd(), this.duration()));
  protected readonly elapsedText = computed(() => clockDuration(this.position()));
  protected readonly durationText = computed(() => clockDuration(this.duration()));
  protected readonly volumeIcon = computed(() => VOLUME_PATHS[volumeLevel(this.muted(), this.volume())]);

  constructor() {
    effect(() => {
      const [community, episode] = [this.id(), this.episodeId()];
      untracked(() => this.open(community, episode));
    });
  }

  protected back(): void {
    const link = homeTabLink(this.id(), 'podcasts');
    void this.router.navigate(link.commands, { queryParams: link.queryParams });
  }

  protected togglePlay(): void {
    const player = this.audio()?.nativeElement;
    if (!player) return;
    if (player.paused)
      player.play()?.catch((failure: unknown) => console.error('[PodcastPlayer] play failed:', failure));
    else player.pause();
  }

  protected skip(by: number): void {
    const player = this.audio()?.nativeElement;
    if (player) this.seekTo(player, jumped(player.currentTime || 0, by, this.duration()));
  }

  protected barClicked(event: MouseEvent): void {
    const bar = event.currentTarget as HTMLElement;
    const box = bar.getBoundingClientRect();
    const target = seekTarget(box.width > 0 ? (event.clientX - box.left) / box.width : NaN, this.duration());
    const player = this.audio()?.nativeElement;
    if (player && target !== null) this.seekTo(player, target);
  }

  protected barKey(event: KeyboardEvent): void {
    const steps: Record<string, number> = { ArrowLeft: -SEEK_STEP_SECONDS, ArrowRight: SEEK_STEP_SECONDS };
    if (!(event.key in steps) || !(this.duration() > 0)) return;
    event.preventDefault();
    this.skip(steps[event.key]);
  }

  protected volumeChanged(value: string): void {
    const volume = Math.min(Math.max(0, Number(value) || 0), 1);
    this.volume.set(volume);
    this.muted.set(volume === 0);
    this.applyVolume();
  }

  protected toggleMute(): void {
    this.muted.update((muted) => !muted);
    this.applyVolume();
  }

  /** Follows the audio element's clock, length and buffer. */
  protected sync(player: HTMLAudioElement): void {
    this.position.set(player.currentTime || 0);
    if (Number.isFinite(player.duration)) this.duration.set(player.duration);
    const ranges = player.buffered;
    if (ranges?.length) this.bufferedEnd.set(ranges.end(ranges.length - 1));
  }

  protected readonly skipSeconds = SKIP_SECONDS;

  private seekTo(player: HTMLAudioElement, seconds: number): void {
    player.currentTime = seconds;
    this.position.set(seconds);
  }

  private applyVolume(): void {
    const player = this.audio()?.nativeElement;
    if (!player) return;
    player.volume = this.volume();
    player.muted = this.muted();
  }

  private open(community: string, episodeId: string): void {
    this.playing.set(false);
    this.position.set(0);
    this.duration.set(0);
    this.bufferedEnd.set(0);
    this.volume.set(1);
    this.muted.set(false);
    this.load.start(community, this.api.getPodcastEpisodeView(community, episodeId), {
      answer: (answer) => episodeView.answer({ ...answer, item: answer.episode }),
      failure: episodeView.failure,
    });
  }
}
