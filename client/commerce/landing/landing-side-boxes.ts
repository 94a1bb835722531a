import { ChangeDetectionStrategy, Component, booleanAttribute, computed, input, output } from '@angular/core';
import { RouterLink } from '@angular/router';
import { communityLinks } from '../../community/home/community-links';
import { createdLabel, memberStatistic } from '../../community/home/home-facts';
import { HomeMember } from '../../community/home/home-record';
import { Avatar } from '../../foundation/controls/avatar/avatar';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { LandingTab } from './landing-rules';
import { LandingHome } from './landing-state';

/** A destination of the "Browse" box; only the first five switch tabs, the rest are counts. */
interface BrowseEntry {
  readonly label: string;
  readonly count: number;
  readonly tab: LandingTab | null;
}

/** The landing page's side boxes: "About", "Browse" and "Recent Members", each when asked for. */
@Component({
  selector: 'app-landing-side-boxes',
  imports: [Avatar, RouterLink],
  templateUrl: './landing-side-boxes.html',
  styleUrl: './landing-side-boxes.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class LandingSideBoxes {
  readonly home = input.required<LandingHome>();
  readonly about = input(false, { transform: booleanAttribute });
  /** The About box without the description and social links, as the About tab's side shows it. */
  readonly factsOnly = input(false, { transform: booleanAttribute });
  readonly aboutTitle = input('About');
  readonly browse = input(false, { transform: booleanAttribute });
  readonly members = input(false, { transform: booleanAttribute });
  readonly choose = output<LandingTab>();

  protected readonly founded = computed(() => createdLabel(this.home().createdAt));
  protected readonly memberText = computed(() => {
    const figure = memberStatistic(this.home().memberCount);
    return figure.risingStar ? `⭐ ${figure.value}` : figure.value;
  });
  protected readonly links = computed(() => communityLinks(this.home()));
  protected readonly entries = computed((): BrowseEntry[] => {
    const home = this.home();
    const all: BrowseEntry[] = [
      { label: 'Posts', count: home.postCount ?? 0, tab: 'posts' },
      { label: 'Courses', count: home.courseCount ?? home.courses?.length ?? 0, tab: 'courses' },
      { label: 'Files', count: home.fileFolderCount ?? home.fileFolders?.length ?? 0, tab: 'files' },
      { label: 'Chat', count: home.chatRooms?.length ?? 0, tab: 'chat' },
      { label: 'Events', count: home.eventCount ?? home.events?.length ?? 0, tab: 'events' },
      { label: 'Albums', count: home.photoAlbumCount ?? 0, tab: null },
      { label: 'Videos', count: home.videoCategoryCount ?? 0, tab: null },
      { label: 'Podcasts', count: home.podcastCategoryCount ?? 0, tab: null },
    ];
    return all.filter((entry) => entry.count > 0);
  });
  protected readonly recent = computed(() => this.home().recentMembers ?? []);
  protected readonly imageSrc = imageSrc;

  protected nameOf(member: HomeMember): string {
    return [member.firstName, member.lastName].filter(Boolean).join(' ') || member.username || '';
  }
}
