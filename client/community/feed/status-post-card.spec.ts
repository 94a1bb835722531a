import { Component, signal } from '@angular/core';
import { HttpRequest } from '@angular/common/http';
import { TestRequest } from '@angular/common/http/testing';
import { StatusPost } from '../../api/records/status-post';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { StatusPostCard } from './status-post-card';

const S = '55555555-5555-4555-8555-555555555555';
const API = settings.apiUrl;
const FILES = API.replace(/\/api$/, '');
const POST_URL = `${API}/status-posts/${S}`;
const VIEWER = { id: 'aaaaaaaa-0000-4000-8000-00000000000a', email: 'sam@example.com', firstName: 'Sam' };
const AUTHOR = { userId: 'bbbbbbbb-0000-4000-8000-00000000000b', username: 'grace', displayName: 'Grace Hopper' };

function statusPost(change: Partial<StatusPost> = {}): StatusPost {
  return {
    id: S,
    author: AUTHOR,
    content: 'Hello there',
    images: [],
    reactions: [],
    myReaction: null,
    likeCount: 0,
    commentCount: 3,
    createdAt: new Date().toISOString(),
    ...change,
  };
}

const note = (n: number) => ({
  id: `cccccccc-0000-4000-8000-${String(n).padStart(12, '0')}`,
  author: AUTHOR,
  content: `Note ${n}`,
  createdAt: new Date().toISOString(),
});

@Component({
  imports: [StatusPostCard],
  template: `<app-status-post-card [statusPost]="post()" />`,
})
class Host {
  readonly post = signal(statusPost());
}

type Card = PageHarness<Host>;

async function card(post = statusPost()): Promise<Card> {
  localStorage.setItem('current_user', JSON.stringify(VIEWER));
  const page = await PageHarness.open(Host, '/app');
  page.fixture.componentInstance.post.set(post);
  await page.settle();
  return page;
}

const button = (page: Card, text: string) =>
  [...page.element.querySelectorAll<HTMLButtonElement>('button')].find((node) => node.textContent?.trim() === text);
const texts = (page: Card, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.trim());
async function click(page: Card, target: Element | null | undefined): Promise<void> {
  (target as HTMLElement).click();
  await page.settle();
}
const commentsPage = (page: Card, size: number) =>
  page.backend.expectOne(
    (request: HttpRequest<unknown>) =>
      request.url === `${POST_URL}/comments` &&
      request.params.get('page') === '1' &&
      request.params.get('pageSize') === String(size),
  );
async function answer(page: Card, request: TestRequest, body: object, status = 200): Promise<void> {
  request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
  await page.settle();
}

describe('StatusPostCard', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('links the author and the date, and opens a long text in place', async () => {
    const page = await card(statusPost({ content: 'w'.repeat(301) }));
    expect(page.element.querySelector('.name')?.getAttribute('href')).toBe('/u/grace');
    expect(page.text('.handle')).toBe('@grace');
    expect(page.element.querySelector('.date')?.getAttribute('href')).toBe(`/app/status/${S}`);
    expect(page.text('.status-text')).toBe(`${'w'.repeat(300)}…`);

    await click(page, button(page, 'Show more'));
    expect(page.text('.status-text')).toBe('w'.repeat(301));
    await click(page, button(page, 'Show less'));
    expect(page.text('.status-text')).toHaveLength(301);
  });

  it('shows the first four stored images and opens the chosen one large', async () => {
    const images = [1, 2, 3, 4, 5].map((n) => `${FILES}/uploads/${n}.png`);
    const page = await card(statusPost({ images: ['https://elsewhere.test/x.png', ...images] }));
    expect(page.element.querySelector('.images')?.className).toContain('count-3');
    await click(page, page.element.querySelector('[aria-label="Open image 2 of 3"]'));
    expect(page.element.querySelector('app-image-lightbox img')?.getAttribute('src')).toBe(images[1]);
    await click(page, page.element.querySelector('[aria-label="Close image viewer"]'));
    expect(page.element.querySelector('app-image-lightbox')).toBeNull();
  });

  it('takes the whole post the service answers after a reaction, and rolls back on failure', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card();
    await click(page, page.element.querySelector('app-reaction-picker .main'));
    expect(texts(page, '.badge')).toEqual(['👍Like']);
    await answer(page, page.backend.expectOne({ method: 'POST', url: `${POST_URL}/like` }), {
      success: true,
      data: statusPost({ reactions: [{ emoji: 'ThumbsUp', count: 4 }], myReaction: 'ThumbsUp', content: 'Edited' }),
    });
    expect(texts(page, '.badge')).toEqual(['👍Like4']);
    expect(page.text('.status-text')).toBe('Edited');

    await click(page, page.element.querySelector('app-reaction-picker .main'));
    expect(texts(page, '.badge')).toEqual(['👍Like3']);
    await answer(page, page.backend.expectOne(`${POST_URL}/like`), { success: false });
    expect(texts(page, '.badge')).toEqual(['👍Like4']);
  });

  it('views more comments while fewer are loaded than counted, and fails silently', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card();
    await click(page, button(page, '3 comments'));
    await answer(page, commentsPage(page, 2), { success: true, comments: [note(1), note(2)], totalCount: 3 });
    await click(page, button(page, 'View more comments'));
    await answer(page, commentsPage(page, 7), {}, 500);
    expect(page.element.querySelector('[role="alert"]')).toBeNull();
    expect(texts(page, '.comment .text')).toEqual(['Note 1', 'Note 2']);

    const field = page.element.querySelector<HTMLTextAreaElement>('textarea')!;
    field.value = 'Me too';
    field.dispatchEvent(new Event('input'));
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    await page.settle();
    await answer(page, page.backend.expectOne({ method: 'POST', url: `${POST_URL}/comments` }), {
      success: true,
      data: { ...note(9), content: 'Me too' },
    });
    expect(texts(page, '.comment .text')).toEqual(['Me too', 'Note 1', 'Note 2']);
    expect(button(page, '4 comments')).toBeDefined();
    expect(button(page, 'View more comments')).toBeDefined();
  });
});
