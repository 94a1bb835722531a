import { HttpRequest } from '@angular/common/http';
import { PostSummary } from '../../api/records/post';
import { StatusPost } from '../../api/records/status-post';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { answer, buttonNamed, clickOn, textsOf, typeInto } from '../feed/testing/card-testing';
import { DiscoverPage } from './discover-page';

const API = settings.apiUrl;
const FILES = API.replace(/\/api$/, '');
const VIEWER = { id: 'aaaaaaaa-0000-4000-8000-00000000000a', email: 'sam@example.com', username: 'sam' };
const id = (n: number) => `22222222-0000-4000-8000-${String(n).padStart(12, '0')}`;

const post = (n: number): PostSummary => ({
  id: id(n),
  communityId: id(900),
  title: `Post ${n}`,
  communityName: 'Star Gazers',
  publishedAt: new Date().toISOString(),
  commentsEnabled: true,
});
const statusPost = (n: number, content = `Status ${n}`): StatusPost => ({
  id: id(500 + n),
  author: { userId: VIEWER.id, username: 'sam', displayName: 'Sam' },
  content,
  createdAt: new Date().toISOString(),
});

/** Stands in for the browser's observer so a test can bring the sentinel into view. */
class FakeObserver {
  static all: FakeObserver[] = [];
  disconnected = false;
  constructor(private readonly callback: IntersectionObserverCallback) {
    FakeObserver.all.push(this);
  }
  observe(): void {}
  disconnect(): void {
    this.disconnected = true;
  }
  show(): void {
    this.callback([{ isIntersecting: true } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
  }
}

type Page = PageHarness<DiscoverPage>;

const feedPage = (page: Page, number: number) =>
  page.backend.expectOne(
    (request: HttpRequest<unknown>) =>
      request.url === `${API}/feed` &&
      request.params.get('page') === String(number) &&
      request.params.get('pageSize') === '20',
  );
async function open(): Promise<Page> {
  localStorage.setItem('current_user', JSON.stringify(VIEWER));
  return PageHarness.open(DiscoverPage, '/app');
}

/** The page with its sidebar answered, and its first feed page still to answer. */
async function opened(communities: object[] = [], categories: object[] = []): Promise<Page> {
  const page = await open();
  await answer(page, page.backend.expectOne(`${API}/community/browse`), { success: true, communities, categories });
  return page;
}

describe('DiscoverPage', () => {
  beforeEach(() => {
    FakeObserver.all = [];
    vi.stubGlobal('IntersectionObserver', FakeObserver);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('loads the feed, pages on at the sentinel, and after a failed later page starts again from the first', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened();
    expect(page.text('[role="status"]')).toBe('Loading your feed...');
    expect(page.text('h1')).toBe('Discover');
    await answer(page, feedPage(page, 1), {
      success: true,
      items: [
        { type: 1, statusPost: statusPost(1) },
        { type: 0, blogPost: post(1) },
      ],
      hasMore: true,
    });
    expect(textsOf(page, '.cards > li .title, .cards > li .status-text')).toEqual(['Status 1', 'Post 1']);

    FakeObserver.all.at(-1)!.show();
    await page.settle();
    expect(page.element.querySelector('.sentinel')).toBeNull();
    expect(page.element.querySelector('.more .spinner')).not.toBeNull();
    await answer(page, feedPage(page, 2), { success: true, items: [], posts: [post(2)], totalCount: 4 });
    expect(textsOf(page, '.cards .title')).toEqual(['Post 1', 'Post 2']);

    FakeObserver.all.at(-1)!.show();
    await answer(page, feedPage(page, 3), { message: 'Feed is resting' }, 503);
    expect(page.text('[role="alert"]')).toBe('Feed is resting');
    expect(page.element.querySelector('.cards')).toBeNull();

    await clickOn(page, buttonNamed(page, 'Retry'));
    await answer(page, feedPage(page, 1), { success: true, items: [{ type: 0, blogPost: post(1) }], totalCount: 1 });
    expect(textsOf(page, '.cards .title')).toEqual(['Post 1']);
    expect(page.element.querySelector('.sentinel')).toBeNull();
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Not today' }, 'Not today'],
    ['a refusal without one', 200, { success: false }, 'Failed to load feed'],
    ['a failed request without a message', 500, {}, 'Failed to load feed'],
  ])('after %s the feed says why', async (_case, status, body, shown) => {
    const page = await opened();
    await answer(page, feedPage(page, 1), body, status);
    expect(page.text('[role="alert"]')).toBe(shown);
    expect(buttonNamed(page, 'Retry')).toBeDefined();
  });

  it('posts a status with its images on top of the feed, uploading only as many images as fit', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await opened();
    await answer(page, feedPage(page, 1), { success: true, items: [{ type: 0, blogPost: post(1) }] });
    await clickOn(page, buttonNamed(page, "What's on your mind?"));
    const field = page.element.querySelector<HTMLTextAreaElement>('textarea[name="status"]')!;
    expect(document.activeElement).toBe(field);

    const chooser = page.element.querySelector<HTMLInputElement>('input[type="file"]')!;
    const choose = async (count: number) => {
      const files = Array.from({ length: count }, (_, n) => new File(['x'], `${n}.png`, { type: 'image/png' }));
      Object.defineProperty(chooser, 'files', { value: files, configurable: true });
      chooser.dispatchEvent(new Event('change'));
      await page.settle();
    };
    const uploads = () => page.backend.match(`${API}/status-posts/upload-image`);
    await choose(1);
    await answer(page, uploads()[0], { success: true, imageUrl: `${FILES}/uploads/0.png` });
    await choose(6);
    const pending = uploads();
    expect(pending).toHaveLength(3);
    expect(chooser.disabled).toBe(true);
    await answer(page, pending[0], { success: true, imageUrl: `${FILES}/uploads/1.png` });
    await answer(page, pending[1], {}, 500);
    await answer(page, pending[2], { success: true, imageUrl: `${FILES}/uploads/3.png` });
    expect(page.element.querySelector('.composer .images')?.className).toContain('count-3');

    expect(buttonNamed(page, 'Post')!.disabled).toBe(true);
    await typeInto(page, field, '  Clear skies tonight  ');
    await clickOn(page, buttonNamed(page, 'Post'));
    const create = page.backend.expectOne({ method: 'POST', url: `${API}/status-posts` });
    expect(create.request.body).toEqual({
      content: 'Clear skies tonight',
      imageUrls: [0, 1, 3].map((n) => `${FILES}/uploads/${n}.png`),
    });
    await answer(page, create, { success: true, data: statusPost(9, 'Clear skies tonight') });
    expect(textsOf(page, '.cards > li .title, .cards > li .status-text')).toEqual(['Clear skies tonight', 'Post 1']);
    expect(buttonNamed(page, "What's on your mind?")).toBeDefined();
  });

  it('filters the sidebar communities by category whatever the case, listing at most eight', async () => {
    const communities = [
      ...Array.from({ length: 9 }, (_, n) => ({
        id: id(100 + n),
        name: `Band ${n}`,
        category: 'music',
        memberCount: 24,
      })),
      { id: id(200), name: 'Chess Club', category: 'Gaming', memberCount: 1000 },
    ];
    const page = await opened(communities, [
      { name: 'Music', communityCount: 9 },
      { name: 'Astronomy', communityCount: 0 },
    ]);
    expect(page.element.querySelectorAll('.communities li')).toHaveLength(8);
    expect(buttonNamed(page, 'All')?.getAttribute('aria-pressed')).toBe('true');

    await clickOn(page, buttonNamed(page, 'Music 9'));
    expect(buttonNamed(page, 'Music 9')?.getAttribute('aria-pressed')).toBe('true');
    expect(textsOf(page, '.communities .members')).toEqual(Array(8).fill('⭐ Rising Star'));
    await clickOn(page, buttonNamed(page, 'Astronomy 0'));
    expect(page.text('.empty')).toBe('No communities found');
    await clickOn(page, buttonNamed(page, 'All'));
    expect(textsOf(page, '.communities .name')).toContain('Band 7');
  });
});
