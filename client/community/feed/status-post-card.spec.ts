import { Component, signal } from '@angular/core';
import { StatusPost } from '../../api/records/status-post';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { answer, buttonNamed, clickOn, firstPageOf, textsOf, typeInto } from './testing/card-testing';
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

    await clickOn(page, buttonNamed(page, 'Show more'));
    expect(page.text('.status-text')).toBe('w'.repeat(301));
    await clickOn(page, buttonNamed(page, 'Show less'));
    expect(page.text('.status-text')).toHaveLength(301);
  });

  it('shows the first four stored images and opens the chosen one large', async () => {
    const images = [1, 2, 3, 4, 5].map((n) => `${FILES}/uploads/${n}.png`);
    const page = await card(statusPost({ images: ['https://elsewhere.test/x.png', ...images] }));
    expect(page.element.querySelector('.images')?.className).toContain('count-3');
    await clickOn(page, page.element.querySelector('[aria-label="Open image 2 of 3"]'));
    expect(page.element.querySelector('app-image-lightbox img')?.getAttribute('src')).toBe(images[1]);
    await clickOn(page, page.element.querySelector('[aria-label="Close image viewer"]'));
    expect(page.element.querySelector('app-image-lightbox')).toBeNull();
  });

  it('takes the whole post the service answers after a reaction, and rolls back on failure', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card();
    await clickOn(page, page.element.querySelector('app-reaction-picker .main'));
    expect(textsOf(page, '.badge')).toEqual(['👍Like']);
    await answer(page, page.backend.expectOne({ method: 'POST', url: `${POST_URL}/like` }), {
      success: true,
      data: statusPost({ reactions: [{ emoji: 'ThumbsUp', count: 4 }], myReaction: 'ThumbsUp', content: 'Edited' }),
    });
    expect(textsOf(page, '.badge')).toEqual(['👍Like4']);
    expect(page.text('.status-text')).toBe('Edited');

    await clickOn(page, page.element.querySelector('app-reaction-picker .main'));
    expect(textsOf(page, '.badge')).toEqual(['👍Like3']);
    await answer(page, page.backend.expectOne(`${POST_URL}/like`), { success: false });
    expect(textsOf(page, '.badge')).toEqual(['👍Like4']);
  });

  it('views more comments while fewer are loaded than counted, and fails silently', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card();
    await clickOn(page, buttonNamed(page, '3 comments'));
    await answer(page, firstPageOf(page, `${POST_URL}/comments`, 2), {
      success: true,
      comments: [note(1), note(2)],
      totalCount: 3,
    });
    await clickOn(page, buttonNamed(page, 'View more comments'));
    await answer(page, firstPageOf(page, `${POST_URL}/comments`, 7), {}, 500);
    expect(page.element.querySelector('[role="alert"]')).toBeNull();
    expect(textsOf(page, '.comment .text')).toEqual(['Note 1', 'Note 2']);

    const field = page.element.querySelector<HTMLTextAreaElement>('textarea')!;
    await typeInto(page, field, 'Me too');
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    await page.settle();
    await answer(page, page.backend.expectOne({ method: 'POST', url: `${POST_URL}/comments` }), {
      success: true,
      data: { ...note(9), content: 'Me too' },
    });
    expect(textsOf(page, '.comment .text')).toEqual(['Me too', 'Note 1', 'Note 2']);
    expect(buttonNamed(page, '4 comments')).toBeDefined();
    expect(buttonNamed(page, 'View more comments')).toBeDefined();
  });
});
