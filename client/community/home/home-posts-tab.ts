import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { PostSummary } from '../../api/records/post';
import { InfiniteScrollDirective } from '../../foundation/infinite-scroll/infinite-scroll';
import { OffscreenSlot } from '../../foundation/offscreen/offscreen-slot';
import { CommunityPostCard, PostCardCommunity } from '../feed/community-post-card';
import { HomePayload } from './home-record';

/** The community's posts, further pages loading as the reader nears the end. */
@Component({
  selector: 'app-home-posts-tab',
  imports: [CommunityPostCard, InfiniteScrollDirective, OffscreenSlot],
  template: `
    @if (posts().length) {
      <ul class="posts">
        @for (post of posts(); track post.id) {
          <li appOffscreenSlot>
            <app-community-post-card
              [post]="post"
              variant="community"
              [community]="community()"
              (lockedClick)="locked.emit()"
            />
          </li>
        }
      </ul>
      @if (hasMore() && !loadingMore()) {
        <div class="sentinel" (appInfiniteScroll)="more.emit()"></div>
      }
      @if (loadingMore()) {
        <div class="more" role="status">
          <span class="control-spinner" aria-hidden="true"></span>
          <span class="visually-hidden">Loading more posts</span>
        </div>
      }
    } @else {
      <div class="empty">
        <h2>No posts yet</h2>
        <p>This community hasn't published any content yet.</p>
      </div>
    }
  `,
  styles: `
    :host {
      display: block;
      padding: 16px 0;
    }
    .posts {
      display: flex;
      flex-direction: column;
      gap: 16px;
      margin: 0;
      padding: 0;
      list-style: none;
    }
    .sentinel {
      height: 1px;
    }
    .more {
      display: flex;
      justify-content: center;
      padding: 16px;
      color: var(--text-secondary);
    }
    .empty {
      padding: 48px 16px;
      text-align: center;
      color: var(--text-secondary);
    }
    .empty h2 {
      margin: 0 0 8px;
      font-size: var(--font-size-lg);
      color: var(--text-primary);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class HomePostsTab {
  readonly home = input.required<HomePayload>();
  readonly posts = input.required<readonly PostSummary[]>();
  readonly hasMore = input(false);
  readonly loadingMore = input(false);
  readonly more = output<void>();
  readonly locked = output<void>();

  protected readonly community = computed<PostCardCommunity>(() => {
    const home = this.home();
    return { id: home.id, name: home.name, iconUrl: home.iconUrl, bannerColor: home.bannerColor };
  });
}
