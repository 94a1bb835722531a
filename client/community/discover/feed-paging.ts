import { FeedItem, FeedResult } from '../../api/records/community';
import { PostSummary } from '../../api/records/post';
import { StatusPost } from '../../api/records/status-post';

/** Entries asked for per feed page. */
export const FEED_PAGE_SIZE = 20;

/** The feed's `type` of a status post; every other value is a community post. */
const STATUS_POST_TYPE = 1;

/** One card of the feed, with the identity the list tracks it by. */
export type FeedEntry =
  | { readonly type: 'BlogPost'; readonly key: string; readonly sortDate: string; readonly post: PostSummary }
  | { readonly type: 'StatusPost'; readonly key: string; readonly sortDate: string; readonly statusPost: StatusPost };

/**
 * The entries of one feed page. `offset` is the number of entries already listed, so that an
 * entry without an id still gets an identity of its own. An older service sends `posts` only;
 * they are read as community posts dated by their publication. Entries that carry nothing to
 * draw are left out.
 */
export function feedEntries(answer: FeedResult, offset = 0): FeedEntry[] {
  const items = (answer.items ?? []).flatMap((item, at) => itemEntry(item, offset + at));
  if (items.length || !answer.posts?.length) return items;
  return answer.posts.map((post, at) => ({
    type: 'BlogPost',
    key: post.id ? `blog-${post.id}` : `item-${offset + at}`,
    sortDate: post.publishedAt ?? '',
    post,
  }));
}

function itemEntry(item: FeedItem, position: number): FeedEntry[] {
  const sortDate = item.sortDate ?? '';
  if (item.type === STATUS_POST_TYPE) {
    const statusPost = item.statusPost;
    if (!statusPost) return [];
    return [
      { type: 'StatusPost', key: statusPost.id ? `status-${statusPost.id}` : `item-${position}`, sortDate, statusPost },
    ];
  }
  const post = item.blogPost;
  if (!post) return [];
  return [{ type: 'BlogPost', key: post.id ? `blog-${post.id}` : `item-${position}`, sortDate, post }];
}

/**
 * Whether another page exists after this one: the service's `hasMore` when it sends one, else
 * whether fewer entries are listed than it counts. A page that brought nothing ends the paging
 * whatever the figures say, as asking again would only bring the same empty page for ever.
 */
export function feedHasMore(answer: FeedResult, pageEntries: number, listed: number): boolean {
  if (pageEntries === 0) return false;
  if (typeof answer.hasMore === 'boolean') return answer.hasMore;
  return listed < (answer.totalCount ?? 0);
}

/** The card of a status post just written, for the top of the feed. */
export function statusEntry(statusPost: StatusPost): FeedEntry {
  return { type: 'StatusPost', key: `status-${statusPost.id}`, sortDate: statusPost.createdAt, statusPost };
}
