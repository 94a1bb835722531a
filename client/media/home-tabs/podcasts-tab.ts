import { ChangeDetectionStrategy, Component, computed, effect, inject, input, output, untracked } from '@angular/core';
import { RouterLink } from '@angular/router';
import { PodcastCategory, PodcastEpisode } from '../../api/records/media';
import { HomePayload } from '../../community/home/home-record';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { clockDuration, countOf } from '../rules/media-format';
import { EPISODE_PLACEHOLDERS_MAX, openingPodcast, placeholders } from '../rules/tab-rules';
import { ICONS } from './icons';
import { homePodcasts } from './media-home';
import { HomeMediaVisits } from './media-visit';
import { PodcastFeedBox } from './podcast-feed-box';

/** The community's podcasts: a catalog when there are several, then one podcast's episodes and feed. */
@Component({
  selector: 'app-podcasts-tab',
  imports: [EditorIcon, RouterLink, PodcastFeedBox],
  templateUrl: './podcasts-tab.html',
  styleUrls: ['./media-tabs.css', './podcasts-tab.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PodcastsTab {
  private readonly visits = inject(HomeMediaVisits);

  readonly home = input.required<HomePayload>();
  readonly locked = output<void>();

  protected readonly icons = ICONS;
  protected readonly categories = computed(() => homePodcasts(this.home()));
  protected readonly visit = computed(() => this.visits.of(this.home()));
  protected readonly hasCatalog = computed(() => this.categories().length > 1);
  protected readonly selected = computed(() => {
    const id = openingPodcast(this.categories(), this.visit().chosenPodcast());
    return this.categories().find((category) => category.id === id) ?? null;
  });
  protected readonly selectedView = computed(() => {
    const selected = this.selected();
    return selected ? (this.visit().podcasts.held().get(selected.id) ?? null) : null;
  });
  protected readonly feed = computed(() => {
    const selected = this.selected();
    return (
      this.visit()
        .feeds()
        ?.find((feed) => feed.categoryId === selected?.id) ?? null
    );
  });
  protected readonly duration = clockDuration;
  protected readonly count = (episodes: number) => countOf(episodes, 'episode');
  protected readonly placeholders = (episodes: number) => placeholders(episodes, EPISODE_PLACEHOLDERS_MAX);
  protected readonly cover = (category: PodcastCategory) => imageSrc(category.coverImageUrl);
  protected readonly episodeCover = (episode: PodcastEpisode, category: PodcastCategory) =>
    imageSrc(episode.coverImageUrl) ?? imageSrc(category.coverImageUrl);

  constructor() {
    effect(() => {
      const [visit, selected] = [this.visit(), this.selected()];
      untracked(() => {
        if (selected && !selected.isLocked) visit.loadPodcast(selected);
        visit.loadFeeds();
      });
    });
  }

  protected choose(category: PodcastCategory): void {
    if (category.isLocked) this.locked.emit();
    else this.visit().chosenPodcast.set(category.id);
  }

  protected backToCatalog(): void {
    this.visit().chosenPodcast.set(null);
  }
}
