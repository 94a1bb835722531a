import { Observable } from 'rxjs';
import { PostListResult } from '../../api/records/community';
import { PostSummary } from '../../api/records/post';
import { LoadMoreList } from '../../foundation/infinite-scroll/load-more-list';

/** Asks for one page of a community's posts; the page knows the community. */
export type PostsPageRequest = (page: number) => Observable<PostListResult>;

/** The posts tab's list: the first page comes with the home payload, further pages as the reader nears the end. */
export class HomePosts extends LoadMoreList<PostSummary, PostListResult> {
  readonly posts = this.items;

  constructor() {
    super((answer) => answer.posts, '[CommunityHome] posts page failed:');
  }
}
