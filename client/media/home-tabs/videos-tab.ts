import { ChangeDetectionStrategy, Component, computed, effect, inject, input, output, untracked } from '@angular/core';
import { RouterLink } from '@angular/router';
import { LibraryVideo } from '../../api/records/media';
import { HomePayload } from '../../community/home/home-record';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { clockDuration, countOf } from '../rules/media-format';
import { VIDEO_PLACEHOLDERS_MAX, placeholders } from '../rules/tab-rules';
import { ICONS } from './icons';
import { homeVideoCategories } from './media-home';
import { HomeMediaVisits } from './media-visit';

/** The video library by category; each open category loads once a visit, however often the tab opens. */
@Component({
  selector: 'app-videos-tab',
  imports: [EditorIcon, RouterLink],
  templateUrl: './videos-tab.html',
  styleUrl: './media-tabs.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class VideosTab {
  private readonly visits = inject(HomeMediaVisits);

  readonly home = input.required<HomePayload>();
  readonly locked = output<void>();

  protected readonly icons = ICONS;
  protected readonly categories = computed(() => homeVideoCategories(this.home()));
  protected readonly visit = computed(() => this.visits.of(this.home()));
  protected readonly duration = clockDuration;
  protected readonly count = (videos: number) => countOf(videos, 'video');
  protected readonly placeholders = (videos: number) => placeholders(videos, VIDEO_PLACEHOLDERS_MAX);
  protected readonly thumbnail = (video: LibraryVideo) => imageSrc(video.thumbnailUrl ?? video.videoThumbnailUrl);

  constructor() {
    effect(() => {
      const [visit, categories] = [this.visit(), this.categories()];
      untracked(() => visit.loadVideoCategories(categories));
    });
  }
}
