import { HttpRequest } from '@angular/common/http';
import { TestRequest } from '@angular/common/http/testing';
import { StatusPost, StatusPostComment } from '../../../api/records/status-post';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { settings } from '../../../foundation/settings/settings';
import { StatusPostPage } from './status-post-page';

const S = '55555555-5555-4555-8555-555555555555';
const API = settings.apiUrl;
const FILES = API.replace(/\/api$/, '');
const POST_URL = `${API}/status-posts/${S}`;
const VIEWER = {
  id: 'aaaaaaaa-0000-4000-8000-00000000000a',
  email: 'sam@example.com',
  firstName: 'Sam',
  lastName: 'Lee',
};
const OTHER = { userId: 'bbbbbbbb-0000-4000-8000-00000000000b', username: '', displayName: 'Grace Hopper' };
const SELF = { userId: VIEWER.id, username: 'sam', displayName: 'Sam Lee' };
const commentId = (n: number) => `cccccccc-0000-4000-8000-${String(n).padStart(12, '0')}`;

const note = (n: number, author = OTHER): StatusPostComment => ({
  id: commentId(n),
  author,
  content: `Comment ${n}`,
  createdAt: new Date().toISOString(),
});

function statusPost(change: Partial<StatusPost> = {}): StatusPost {
  return {
    id: S,
    author: SELF,
    content: 'First line\nsecond line',
    images: [`${FILES}/uploads/a.png`, `${FILES}/uploads/b.png`, `${FILES}/uploads/c.png`],
    reactions: [{ emoji: 'Heart', count: 1 }],
    myReaction: null,
    likeCount: 1,
    commentCount: 3,
    createdAt: new Date().toISOString(),
    ...change,
  };
}

type Page = PageHarness<StatusPostPage>;

const commentsPage = (page: Page, number: number) =>
  page.backend.expectOne(
    (request: HttpRequest<unknown>) =>
      request.url === `${POST_URL}/comments` &&
      request.params.get('page') === String(number) &&
      request.params.get('pageSize') === '20',
  );

async function answer(page: Page, request: TestRequest, body: object, status = 200): Promise<void> {
  request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
  await page.settle();
}

async function openPage(viewer: object | null = VIEWER, id = S): Promise<Page> {
  if (viewer) localStorage.setItem('current_user', JSON.stringify(viewer));
  const page = await PageHarness.open(StatusPostPage, `/app/status/${id}`);
  page.fixture.componentRef.setInput('id', id);
  await page.settle();
  return page;
}

async function opened(
  shown = statusPost(),
  comments = [note(1), note(2, SELF)],
  total = 3,
  viewer: object | null = VIEWER,
) {
  const page = await openPage(viewer);
  await answer(page, commentsPage(page, 1), { success: true, comments, totalCount: total });
  await answer(page, page.backend.expectOne(POST_URL), { success: true, data: shown });
  return page;
}

const texts = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.trim());
const byLabel = (page: Page, label: string) => [
  ...page.element.querySelectorAll<HTMLButtonElement>(`[aria-label="${label}"]`),
];
const button = (page: Page, text: string) =>
  [...page.element.querySelectorAll<HTMLButtonElement>('button')].find((node) => node.textContent?.trim() === text);
async function click(page: Page, target: HTMLElement | undefined): Promise<void> {
  target!.click();
  await page.settle();
}

describe('StatusPostPage', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('shows the post with its images and the first comments, and pages on to the rest', async () => {
    const page = await openPage();
    expect(page.text('[role="status"]')).toBe('Loading post...');
    await answer(page, commentsPage(page, 1), { success: true, comments: [note(1), note(2, SELF)], totalCount: 3 });
    await answer(page, page.backend.expectOne(POST_URL), { success: true, data: statusPost() });

    expect(page.text('.card .name')).toBe('Sam Lee');
    expect(page.element.querySelector('.card .name')?.getAttribute('href')).toBe('/u/sam');
    expect(page.text('.card .time')).toBe('Today');
    expect(page.element.querySelector('.post-text')?.textContent).toBe('First line\nsecond line');
    expect(page.element.querySelector('.images')?.className).toContain('count-3');
    expect(page.text('.engagement .stat')).toBe('3 Comments');
    expect(byLabel(page, 'Delete post')).toHaveLength(1);
    expect(texts(page, '.comment .text')).toEqual(['Comment 1', 'Comment 2']);
    expect(page.element.querySelector('.comment .name')?.getAttribute('href')).toBe(`/user/${OTHER.userId}`);
    expect(byLabel(page, 'Delete comment')).toHaveLength(1);

    await click(page, button(page, 'Load more comments'));
    expect(button(page, 'Load more comments')!.disabled).toBe(true);
    await answer(page, commentsPage(page, 2), { success: true, comments: [note(2, SELF), note(3)], totalCount: 3 });
    expect(texts(page, '.comment .text')).toEqual(['Comment 1', 'Comment 2', 'Comment 3']);
    expect(button(page, 'Load more comments')).toBeUndefined();
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Removed by its author' }, 'Removed by its author'],
    ['a refusal without one', 200, { success: false }, 'Post not found'],
    ['a failed request with a message', 404, { message: 'No such post' }, 'No such post'],
    ['a failed request without one', 500, {}, 'Failed to load post'],
  ])('after %s the page says why, and Back returns to the app', async (_, status, body, shown) => {
    const page = await openPage();
    await answer(page, commentsPage(page, 1), { success: true, comments: [], totalCount: 0 });
    await answer(page, page.backend.expectOne(POST_URL), body, status);
    expect(page.text('[role="alert"]')).toBe(shown);
    await click(page, button(page, '← Back'));
    expect(page.router.url).toBe('/app');
  });

  it('gives a visitor read-only reactions and no way to write, and counts one comment in the singular', async () => {
    const page = await opened(statusPost({ commentCount: 1 }), [note(1)], 1, null);
    expect(page.element.querySelector('app-reaction-picker')).toBeNull();
    expect(texts(page, 'app-reaction-badges .badge')).toEqual(['❤️Love 1']);
    expect(page.element.querySelector('input[name="comment"]')).toBeNull();
    expect(byLabel(page, 'Delete post')).toEqual([]);
    expect(byLabel(page, 'Delete comment')).toEqual([]);
    expect(page.text('.engagement .stat')).toBe('1 Comment');
  });

  it('appends a sent comment and counts it; a failure only makes the button usable again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened();
    const send = () => byLabel(page, 'Send comment')[0];
    expect(send().disabled).toBe(true);
    page.fill('comment', '  Nice  ');
    await page.submit();
    expect(send().disabled).toBe(true);
    const first = page.backend.expectOne({ method: 'POST', url: `${POST_URL}/comments` });
    expect(first.request.body).toEqual({ content: 'Nice' });
    await answer(page, first, {}, 500);
    expect(send().disabled).toBe(false);
    expect(page.element.querySelector('[role="alert"]')).toBeNull();

    await page.submit();
    await answer(page, page.backend.expectOne(`${POST_URL}/comments`), {
      success: true,
      data: { ...note(9, SELF), content: 'Nice' },
    });
    expect(texts(page, '.comment .text')).toEqual(['Comment 1', 'Comment 2', 'Nice']);
    expect(page.text('.engagement .stat')).toBe('4 Comments');
    expect(page.element.querySelector<HTMLInputElement>('input[name="comment"]')!.value).toBe('');
    expect(button(page, 'Load more comments')).not.toBeUndefined();
  });

  it('deletes a comment without asking, counting down but not below 0, and keeps it on failure', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened(statusPost({ commentCount: 0 }), [note(1, SELF), note(2, SELF)], 2);
    await click(page, byLabel(page, 'Delete comment')[0]);
    await answer(page, page.backend.expectOne({ method: 'DELETE', url: `${POST_URL}/comments/${commentId(1)}` }), {
      success: true,
    });
    expect(texts(page, '.comment .text')).toEqual(['Comment 2']);
    expect(page.text('.engagement .stat')).toBe('0 Comments');

    await click(page, byLabel(page, 'Delete comment')[0]);
    await answer(page, page.backend.expectOne(`${POST_URL}/comments/${commentId(2)}`), { success: false });
    expect(texts(page, '.comment .text')).toEqual(['Comment 2']);
  });

  it('returns to the app once its own post is deleted, and stays when that fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened();
    await click(page, byLabel(page, 'Delete post')[0]);
    await answer(page, page.backend.expectOne({ method: 'DELETE', url: POST_URL }), {}, 500);
    expect(page.router.url).toBe(`/app/status/${S}`);
    await click(page, byLabel(page, 'Delete post')[0]);
    await answer(page, page.backend.expectOne({ method: 'DELETE', url: POST_URL }), { success: true });
    expect(page.router.url).toBe('/app');
  });

  it.each<[number, string]>([
    [1, 'a.png'],
    [3, 'c.png'],
  ])('opens the lightbox at image %i', async (place, file) => {
    const page = await opened();
    await click(page, byLabel(page, `Open image ${place} of 3`)[0]);
    expect(page.text('app-image-lightbox .counter')).toBe(`${place} / 3`);
    expect(page.element.querySelector('app-image-lightbox img')?.getAttribute('src')).toBe(`${FILES}/uploads/${file}`);
    await click(page, byLabel(page, 'Close image viewer')[0]);
    expect(page.element.querySelector('app-image-lightbox')).toBeNull();
  });

  it('reacts at once and then shows the post the service answers with', async () => {
    const page = await opened();
    await click(page, page.element.querySelector<HTMLElement>('app-reaction-picker .main')!);
    expect(page.text('app-reaction-picker .total')).toBe('2');
    const request = page.backend.expectOne({ method: 'POST', url: `${POST_URL}/like` });
    expect(request.request.body).toEqual({ emoji: 'ThumbsUp' });
    await answer(page, request, {
      success: true,
      data: statusPost({ reactions: [{ emoji: 'ThumbsUp', count: 7 }], myReaction: 'ThumbsUp', likeCount: 7 }),
    });
    expect(page.text('app-reaction-picker .total')).toBe('7');
    expect(page.element.querySelector('app-reaction-picker .main')?.getAttribute('aria-pressed')).toBe('true');
  });

  it('starts over for another post and drops what was still coming for the first', async () => {
    const page = await openPage();
    const stale = commentsPage(page, 1);
    const other = '66666666-6666-4666-8666-666666666666';
    page.fixture.componentRef.setInput('id', other);
    await page.settle();
    expect(stale.cancelled).toBe(true);
    await answer(
      page,
      page.backend.expectOne((request) => request.url === `${API}/status-posts/${other}/comments`),
      { success: true, comments: [note(5)], totalCount: 1 },
    );
    await answer(page, page.backend.expectOne(`${API}/status-posts/${other}`), {
      success: true,
      data: statusPost({ id: other, content: 'Another' }),
    });
    expect(page.element.querySelector('.post-text')?.textContent).toBe('Another');
    expect(texts(page, '.comment .text')).toEqual(['Comment 5']);
  });
});
