import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { OffscreenSlot } from '../../foundation/offscreen/offscreen-slot';
import { InfiniteScrollDirective } from '../../foundation/infinite-scroll/infinite-scroll';
import { CommunityPostCard } from '../feed/community-post-card';
import { StatusPostCard } from '../feed/status-post-card';
import { DiscoverFeed } from './discover-feed';
import { DiscoverSidebar } from './discover-sidebar';
import { StatusComposer } from './status-composer';

/**
 * The landing page after sign-in: one feed of community posts and status posts from the user's
 * communities, with the status composer on top and the categories and communities beside it.
 */
@Component({
  selector: 'app-discover',
  imports: [InfiniteScrollDirective, OffscreenSlot, CommunityPostCard, StatusPostCard, StatusComposer, DiscoverSidebar],
  providers: [DiscoverFeed],
  templateUrl: './discover-page.html',
  styleUrls: ['../shell/shell-sidebar/conversation-list/spinner.css', './discover-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'discover' },
})
export class DiscoverPage {
  protected readonly feed = inject(DiscoverFeed);

  constructor() {
    this.feed.reload();
  }
}
