import { FeedResult } from '../../api/records/community';
import { PostSummary } from '../../api/records/post';
import { StatusPost } from '../../api/records/status-post';
import { inCategory } from './discover-sidebar';
import { feedEntries, feedHasMore } from './feed-paging';

const post = (id: string, publishedAt?: string): PostSummary => ({ id, communityId: 'c', title: id, publishedAt });
const status = (id: string): StatusPost => ({ id, author: { userId: 'u' }, content: id, createdAt: '2026-01-02' });

describe('feed paging', () => {
  it.each<[string, Partial<FeedResult>, number, number, boolean]>([
    ['the service says more', { hasMore: true, totalCount: 5 }, 5, 5, true],
    ['the service says no more', { hasMore: false, totalCount: 99 }, 20, 20, false],
    ['no hasMore and fewer listed than counted', { totalCount: 45 }, 20, 40, true],
    ['no hasMore and 20 of 20 listed', { totalCount: 20 }, 20, 20, false],
    ['no hasMore and no count', {}, 20, 20, false],
    ['an empty page although the service says more', { hasMore: true, totalCount: 50 }, 0, 20, false],
    ['an empty page although fewer are listed than counted', { totalCount: 50 }, 0, 20, false],
  ])('%s', (_case, answer, onPage, listed, more) => {
    expect(feedHasMore({ success: true, ...answer }, onPage, listed)).toBe(more);
  });

  it('maps type 1 to status posts and every other type to community posts, with their identities', () => {
    const entries = feedEntries(
      {
        success: true,
        items: [
          { type: 1, statusPost: status('s1'), sortDate: 'd1' },
          { type: 0, blogPost: post('p1'), sortDate: 'd2' },
          { type: 7, blogPost: post(''), sortDate: 'd3' },
          { type: 1, sortDate: 'd4' },
        ],
        posts: [post('ignored')],
      },
      20,
    );
    expect(entries.map((entry) => [entry.type, entry.key, entry.sortDate])).toEqual([
      ['StatusPost', 'status-s1', 'd1'],
      ['BlogPost', 'blog-p1', 'd2'],
      ['BlogPost', 'item-22', 'd3'],
    ]);
  });

  it('falls back to the older posts list when the items bring nothing', () => {
    const entries = feedEntries({ success: true, items: [], posts: [post('p1', '2026-03-01'), post('p2')] });
    expect(entries.map((entry) => [entry.type, entry.key, entry.sortDate])).toEqual([
      ['BlogPost', 'blog-p1', '2026-03-01'],
      ['BlogPost', 'blog-p2', ''],
    ]);
  });
});

describe('sidebar category filter', () => {
  const communities = [
    { id: '1', name: 'A', category: 'Gaming' },
    { id: '2', name: 'B', category: 'gaming' },
    { id: '3', name: 'C', category: 'Music' },
    { id: '4', name: 'D' },
  ];
  it.each<[string | null, string[]]>([
    [null, ['1', '2', '3', '4']],
    ['GAMING', ['1', '2']],
    ['Astronomy', []],
  ])('%s keeps %j', (category, ids) => {
    expect(inCategory(communities, category).map((community) => community.id)).toEqual(ids);
  });
});
