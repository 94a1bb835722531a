import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { Badge } from '../../foundation/controls/badge/badge';
import { Button } from '../../foundation/controls/button/button';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { formatMemberCount, tileBackground } from '../presentation/community-look';
import { CommunityMark } from '../posts/post-pictures';
import { createdLabel, memberStatistic } from './home-facts';
import { HomePayload } from './home-record';

/** The community's banner with its mark, name, figures and the join button or member badge. */
@Component({
  selector: 'app-home-hero',
  imports: [Badge, Button, CommunityMark],
  templateUrl: './home-hero.html',
  styleUrl: './home-hero.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class HomeHero {
  readonly home = input.required<HomePayload>();
  readonly joining = input(false);
  readonly join = output<void>();

  /** Banners are uploaded by owners; only the service's own stored images are loaded. */
  protected readonly banner = computed(() => imageSrc(this.home().bannerUrl));
  protected readonly background = computed(() => tileBackground(this.home()));
  protected readonly members = computed(() => memberStatistic(this.home().memberCount));
  protected readonly posts = computed(() => formatMemberCount(this.home().postCount ?? 0));
  protected readonly created = computed(() => createdLabel(this.home().createdAt));
}
