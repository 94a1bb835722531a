import { TestRequest } from '@angular/common/http/testing';
import { Location } from '@angular/common';
import { TestBed } from '@angular/core/testing';
import { Comment, PostView } from '../../../api/records/post';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { settings } from '../../../foundation/settings/settings';
import { FIRST_COMMENTS } from './post-comments';
import { PostViewPage } from './post-view-page';

const C = '11111111-1111-4111-8111-111111111111';
const P = '22222222-2222-4222-8222-222222222222';
const API = settings.apiUrl;
const FILES = API.replace(/\/api$/, '');
const VIEW_URL = `${API}/community/${C}/posts/${P}/view`;
const VIEWER = { id: 'viewer', email: 'sam@example.com', firstName: 'Sam' };
const C1 = 'c1c1c1c1-0000-4000-8000-000000000001';
const C2 = 'c2c2c2c2-0000-4000-8000-000000000002';
const C3 = 'c3c3c3c3-0000-4000-8000-000000000003';

const comment = (id: string, authorId: string, content = `Text ${id}`): Comment => ({
  id,
  authorId,
  authorUsername: authorId === 'viewer' ? 'sam' : '',
  authorName: `Name ${authorId}`,
  content,
  createdAt: new Date().toISOString(),
});

function post(change: Partial<PostView> = {}): PostView {
  return {
    id: P,
    communityId: C,
    communityName: 'Analytical Engines',
    title: 'On the engine',
    content: '<p>Hello <em>members</em></p><script>window.ran = true</script>',
    authorId: 'author',
    authorUsername: 'ada',
    authorName: 'Ada Lovelace',
    publishedAt: new Date(2025, 2, 5, 12).toISOString(),
    viewCount: 1234,
    reactions: [
      { emoji: 'Heart', count: 2 },
      { emoji: 'ThumbsUp', count: 1 },
    ],
    myReaction: null,
    commentCount: 2,
    commentsEnabled: true,
    isMember: true,
    userRole: 0,
    comments: [comment(C1, 'viewer', 'Mine\nsecond line'), comment(C2, 'other', 'Theirs')],
    ...change,
  };
}

type Page = PageHarness<PostViewPage>;

async function openPage(community = C, postPart = P, viewer: object | null = VIEWER): Promise<Page> {
  if (viewer) localStorage.setItem('current_user', JSON.stringify(viewer));
  const page = await PageHarness.open(PostViewPage, `/app/community/${community}/post/${postPart}`);
  page.fixture.componentRef.setInput('id', community);
  page.fixture.componentRef.setInput('postId', postPart);
  await page.settle();
  return page;
}

async function answer(page: Page, request: TestRequest, body: object, status = 200): Promise<void> {
  request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
  await page.settle();
}

async function opened(shown = post(), viewer: object | null = VIEWER): Promise<Page> {
  const page = await openPage(C, P, viewer);
  await answer(page, page.backend.expectOne(VIEW_URL), { success: true, post: shown });
  return page;
}

const all = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.replace(/\s+/g, ' ').trim());
/** Comment texts as written, line breaks kept. */
const texts = (page: Page) => [...page.element.querySelectorAll('.comment .text')].map((node) => node.textContent);
const button = (page: Page, label: string) =>
  [...page.element.querySelectorAll<HTMLButtonElement>('button')].find(
    (node) => node.getAttribute('aria-label') === label || node.textContent?.trim() === label,
  );
async function click(page: Page, target: HTMLElement | undefined | null): Promise<void> {
  target!.click();
  await page.settle();
}

describe('PostViewPage', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('shows the post: header, author, date, counts in thousands, the cleaned body and the engagement bar', async () => {
    const page = await openPage();
    expect(page.text('[role="status"]')).toBe('Loading post...');
    await answer(page, page.backend.expectOne(VIEW_URL), { success: true, post: post() });

    expect(page.text('.bar .community')).toBe('Analytical Engines');
    expect(page.text('.bar app-community-mark')).toBe('AE');
    expect(page.element.querySelector('.author')?.getAttribute('href')).toBe('/u/ada');
    expect(page.text('.author-name')).toBe('Ada Lovelace');
    expect(page.text('.date')).toBe('Mar 5, 2025');
    expect(page.text('h1')).toBe('On the engine');
    const body = page.element.querySelector('app-rich-text')!;
    expect(body.innerHTML).toBe('<p>Hello <em>members</em></p>');
    expect(all(page, '.engagement > .stat')).toEqual(['1.2K views', '2 comments']);
    expect(all(page, '.engagement .badge')).toEqual(['❤️Love 2', '👍Like 1']);
    expect(all(page, '.stats .stat')).toEqual(['👁 1.2K views', '💬 2 comments']);
    expect(page.element.querySelector('app-reaction-picker')).not.toBeNull();
  });

  it.each<[string, Partial<PostView>, string | null, string | null]>([
    [
      'a video cover plays from the playback address',
      { muxPlaybackId: 'abc_1', heroImageUrl: `${FILES}/uploads/a.png` },
      `${FILES}/videos/abc_1.mp4`,
      null,
    ],
    [
      'an image cover shows the stored image',
      { heroImageUrl: `${FILES}/uploads/a.png` },
      null,
      `${FILES}/uploads/a.png`,
    ],
    ['an image from elsewhere is not loaded', { heroImageUrl: 'https://tracker.example/a.png' }, null, null],
  ])('%s', async (_, change, video, image) => {
    const page = await opened(post(change));
    expect(page.element.querySelector('video.cover')?.getAttribute('src') ?? null).toBe(video);
    expect(page.element.querySelector('img.cover')?.getAttribute('src') ?? null).toBe(image);
  });

  it.each<[string, string, string, string]>([
    [
      'ids in upper case',
      C.toUpperCase(),
      P.toUpperCase(),
      `${API}/community/${C.toUpperCase()}/posts/${P.toUpperCase()}/view`,
    ],
    ['two slugs', 'engines', 'first-post', `${API}/community/by-slug/engines/posts/first-post/view`],
    ['an id and a slug', C, 'first-post', `${API}/community/by-slug/${C}/posts/first-post/view`],
  ])('asks by %s', async (_, community, postPart, url) => {
    const page = await openPage(community, postPart);
    await answer(page, page.backend.expectOne(url), { success: true, post: post() });
    expect(page.text('h1')).toBe('On the engine');
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Post is gone' }, 'Post is gone'],
    ['a refusal without one', 200, { success: false }, 'Post not found'],
    ['an answer without a post', 200, { success: true }, 'Post not found'],
    ['403', 403, { message: 'Forbidden' }, 'This post requires a paid subscription to access'],
    ['404', 404, { message: 'Nothing here' }, 'Post not found'],
    ['another failure with a message', 500, { message: 'Database down' }, 'Database down'],
    ['another failure without one', 500, {}, 'Failed to load post'],
  ])('after %s the page says why, with a way back to the app', async (_, status, body, shown) => {
    const page = await openPage();
    await answer(page, page.backend.expectOne(VIEW_URL), body, status);
    expect(page.text('[role="alert"] p')).toBe(shown);
    await click(page, button(page, 'Go Back'));
    expect(page.router.url).toBe('/app');
  });

  it.each<[string, object | undefined, string]>([
    ['the cross-community feed returns to it', { from: 'discover' }, '/app'],
    ['elsewhere returns to the posts of the community', undefined, `/app/community/${C}?tab=posts`],
  ])('back from a post opened from %s', async (_, state, url) => {
    const page = await opened();
    // The harness opened the address without a state; arrive at it again the way a feed link would.
    await page.router.navigateByUrl('/app');
    await page.router.navigateByUrl(`/app/community/${C}/post/${P}`, { state });
    expect(TestBed.inject(Location).path()).toBe(`/app/community/${C}/post/${P}`);
    await click(page, button(page, 'Back'));
    expect(page.router.url).toBe(url);
  });

  it('follows a change of address to another post', async () => {
    const page = await opened();
    const other = '33333333-3333-4333-8333-333333333333';
    page.fixture.componentRef.setInput('postId', other);
    await page.settle();
    expect(page.text('[role="status"]')).toBe('Loading post...');
    await answer(page, page.backend.expectOne(`${API}/community/${C}/posts/${other}/view`), {
      success: true,
      post: post({ id: other, title: 'Second' }),
    });
    expect(page.text('h1')).toBe('Second');
  });
});

describe('PostViewPage comments', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  const field = (page: Page) => page.element.querySelector<HTMLTextAreaElement>('textarea[name="comment"]')!;
  const submit = (page: Page) => page.element.querySelector<HTMLButtonElement>('.comments [type="submit"]')!;
  async function type(page: Page, text: string): Promise<void> {
    field(page).value = text;
    field(page).dispatchEvent(new Event('input'));
    await page.settle();
  }

  it('adds a trimmed comment first in the list and counts it', async () => {
    const page = await opened();
    expect(field(page).placeholder).toBe('Write a comment...');
    expect(field(page).maxLength).toBe(2000);
    await type(page, '   ');
    expect(submit(page).disabled).toBe(true);
    await type(page, '  New thought  ');
    expect(page.text('.counter')).toBe('15/2000');
    await page.submit();
    expect(submit(page).disabled).toBe(true);
    expect(submit(page).textContent?.trim()).toBe('Posting...');

    const request = page.backend.expectOne({ method: 'POST', url: `${API}/community/${C}/posts/${P}/comments` });
    expect(request.request.body).toEqual({ content: 'New thought' });
    await answer(page, request, { success: true, comment: comment(C3, 'viewer', 'New thought') });
    expect(texts(page)).toEqual(['New thought', 'Mine\nsecond line', 'Theirs']);
    expect(page.text('.comments h2')).toBe('Comments (3)');
    expect(field(page).value).toBe('');
    expect(submit(page).textContent?.trim()).toBe('Post Comment');
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Slow down' }, 'Slow down'],
    ['a refusal without one', 200, { success: false }, 'Failed to add comment'],
    ['a failed request with a message', 400, { message: 'Too long' }, 'Too long'],
    ['a failed request without one', 500, {}, 'Failed to add comment'],
  ])('after %s the form says why and keeps the text', async (_, status, body, shown) => {
    const page = await opened();
    await type(page, 'Keep me');
    await page.submit();
    await answer(page, page.backend.expectOne(`${API}/community/${C}/posts/${P}/comments`), body, status);
    expect(page.text('.comments [role="alert"]')).toBe(shown);
    expect(field(page).value).toBe('Keep me');
    expect(page.text('.comments h2')).toBe('Comments (2)');
  });

  it.each<[string, object | null, Partial<PostView>, (string | null)[]]>([
    ['an administrator deletes every comment', VIEWER, { userRole: 2 }, ['Delete comment', 'Delete comment']],
    [
      'a paid member deletes their own and reports others',
      VIEWER,
      { userRole: 1 },
      ['Delete comment', 'Report comment'],
    ],
    ['a visitor who is not signed in does neither', null, { userRole: 3 }, [null, null]],
  ])('%s', async (_, viewer, change, actions) => {
    const page = await opened(post(change), viewer);
    const comments = [...page.element.querySelectorAll('.comment')];
    expect(comments.map((node) => node.querySelector('.icon-button')?.getAttribute('title') ?? null)).toEqual(actions);
  });

  it('deletes a comment at once, and keeps it when the service refuses', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened(post({ userRole: 2 }));
    const url = (id: string) => `${API}/community/${C}/comments/${id}`;

    await click(page, page.element.querySelector<HTMLElement>('.comment .icon-button'));
    await answer(page, page.backend.expectOne({ method: 'DELETE', url: url(C1) }), { success: true });
    expect(texts(page)).toEqual(['Theirs']);
    expect(page.text('.comments h2')).toBe('Comments (1)');

    await click(page, page.element.querySelector<HTMLElement>('.comment .icon-button'));
    await answer(page, page.backend.expectOne({ method: 'DELETE', url: url(C2) }), {}, 500);
    expect(texts(page)).toEqual(['Theirs']);
    expect(logged).toHaveBeenCalled();
  });

  it('asks a non-member to join and says when nothing has been written yet', async () => {
    const page = await opened(post({ isMember: false, comments: [], commentCount: 0 }));
    expect(field(page)).toBeNull();
    expect(page.text('.join')).toBe('Join this community to leave a comment');
    expect(all(page, '.empty p')).toEqual(['No comments yet', 'Be the first to share your thoughts!']);
    expect(page.element.querySelector('app-reaction-picker')).toBeNull();
  });

  it('draws a long thread a batch at a time after the post, ending with every comment', async () => {
    const many = Array.from({ length: 250 }, (_, i) =>
      comment(`c${String(i).padStart(7, '0')}-0000-4000-8000-000000000000`, 'other', `Comment ${i}`),
    );
    const page = await opened(post({ comments: many, commentCount: many.length }));
    const drawn = () => page.element.querySelectorAll('.comments .list > li').length;
    expect(drawn()).toBe(FIRST_COMMENTS);
    await vi.waitFor(
      async () => {
        await page.settle();
        expect(drawn()).toBe(many.length);
      },
      { timeout: 5_000, interval: 20 },
    );
    expect(texts(page).at(-1)).toBe('Comment 249');
  });

  it('has no comment section when comments are closed, and still counts them', async () => {
    const page = await opened(post({ commentsEnabled: false }));
    expect(page.element.querySelector('app-post-comments')).toBeNull();
    expect(all(page, '.engagement > .stat')).toContain('2 comments');
  });
});

describe('PostViewPage reactions and reports', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('likes at once, takes the counts of the answer and restores them when a later change fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened();
    const like = `${API}/community/${C}/posts/${P}/like`;
    await click(page, page.element.querySelector<HTMLElement>('app-reaction-picker .main'));
    expect(all(page, '.engagement .badge')).toEqual(['❤️Love 2', '👍Like 2']);
    const request = page.backend.expectOne({ method: 'POST', url: like });
    expect(request.request.body).toEqual({ emoji: 'ThumbsUp' });
    await answer(page, request, {
      success: true,
      reactions: [{ emoji: 'ThumbsUp', count: 5 }],
      myReaction: 'ThumbsUp',
    });
    expect(all(page, '.engagement .badge')).toEqual(['👍Like 5']);

    await click(page, page.element.querySelector<HTMLElement>('app-reaction-picker .main'));
    expect(all(page, '.engagement .badge')).toEqual(['👍Like 4']);
    const removal = page.backend.expectOne(like);
    expect(removal.request.body).toEqual({ emoji: 'ThumbsUp' });
    await answer(page, removal, {}, 500);
    expect(all(page, '.engagement .badge')).toEqual(['👍Like 5']);
  });

  it.each<[string, object | null, Partial<PostView>]>([
    ['the author', { ...VIEWER, id: 'author' }, {}],
    ['a visitor', null, {}],
  ])('offers no post report to %s', async (_, viewer, change) => {
    const page = await opened(post(change), viewer);
    expect(button(page, 'Report post')).toBeUndefined();
  });

  it('reports a post with a reason and closes the dialog even when sending fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened();
    await click(page, button(page, 'Report post'));
    const dialog = () => page.element.querySelector('app-report-dialog');
    expect(page.text('app-report-dialog h2')).toBe('Report Post');
    expect(page.text('app-report-dialog .subtitle')).toBe('Why are you reporting this post?');
    const send = () => page.element.querySelector<HTMLButtonElement>('app-report-dialog [type="submit"]')!;
    expect(send().disabled).toBe(true);

    await click(page, page.element.querySelector<HTMLElement>('app-report-dialog input[value="harassment"]'));
    await click(page, send());
    expect(send().textContent?.trim()).toBe('Submitting...');
    await click(page, page.element.querySelector<HTMLElement>('app-report-dialog .backdrop'));
    expect(dialog()).not.toBeNull();

    const request = page.backend.expectOne({ method: 'POST', url: `${API}/reports` });
    expect(request.request.body).toEqual({ contentType: 'post', contentId: P, reason: 'harassment', communityId: C });
    await answer(page, request, {}, 500);
    expect(dialog()).toBeNull();
    expect(page.element.querySelector('[role="alert"]')).toBeNull();
  });

  it('reports a comment by its id', async () => {
    const page = await opened();
    await click(page, button(page, 'Report comment'));
    expect(page.text('app-report-dialog h2')).toBe('Report Comment');
    await click(page, page.element.querySelector<HTMLElement>('app-report-dialog input[value="spam"]'));
    await click(page, page.element.querySelector<HTMLElement>('app-report-dialog [type="submit"]'));
    const request = page.backend.expectOne(`${API}/reports`);
    expect(request.request.body).toEqual({ contentType: 'comment', contentId: C2, reason: 'spam', communityId: C });
    await answer(page, request, { success: true });
    expect(page.element.querySelector('app-report-dialog')).toBeNull();
  });
});
