import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { RouterLink } from '@angular/router';
import { Avatar } from '../../foundation/controls/avatar/avatar';
import { DEFAULT_PROFILE_COLOR } from '../../foundation/session/user';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { profileLink } from '../posts/post-rules';
import { communityLinks } from './community-links';
import { createdLabel, memberStatistic } from './home-facts';
import { HomeMember, HomePayload } from './home-record';
import { HomeTabLabel } from './home-tab-label';
import { TabName, browseTabs } from './home-tabs';
import { MembershipWidget } from '../../commerce/plans/membership-widget';

/** The column beside the tabs: about the community, where to go, its plans and newest members. */
@Component({
  selector: 'app-home-sidebar',
  imports: [Avatar, HomeTabLabel, MembershipWidget, RouterLink],
  templateUrl: './home-sidebar.html',
  styleUrl: './home-sidebar.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class HomeSidebar {
  readonly home = input.required<HomePayload>();
  readonly active = input.required<TabName>();
  readonly choose = output<TabName>();

  protected readonly created = computed(() => createdLabel(this.home().createdAt));
  protected readonly members = computed(() => {
    const figure = memberStatistic(this.home().memberCount);
    return figure.risingStar ? `⭐ ${figure.value}` : figure.value;
  });
  protected readonly links = computed(() => communityLinks(this.home()));
  protected readonly browse = computed(() => browseTabs(this.home()));
  protected readonly hasPlans = computed(() => (this.home().plans?.length ?? 0) > 0);
  protected readonly recentMembers = computed(() => this.home().recentMembers ?? []);

  protected readonly defaultColor = DEFAULT_PROFILE_COLOR;

  protected fullName(member: HomeMember): string {
    return [member.firstName, member.lastName].filter(Boolean).join(' ') || member.username || '';
  }

  /** Profile pictures come from records anyone can fill; only the service's stored images load. */
  protected pictureOf(member: HomeMember): string | null {
    return imageSrc(member.profileImageUrl);
  }

  protected profileOf(member: HomeMember): string[] {
    return profileLink(member.username, member.id);
  }
}
