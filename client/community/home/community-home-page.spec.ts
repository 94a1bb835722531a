import { TestBed } from '@angular/core/testing';
import { By } from '@angular/platform-browser';
import { ChatRoom } from '../../api/records/chat';
import { PostSummary } from '../../api/records/post';
import { InfiniteScrollDirective } from '../../foundation/infinite-scroll/infinite-scroll';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { ShellState } from '../shell/shell-state';
import { CommunityHomePage } from './community-home-page';
import { HomePayload } from './home-record';

const A = '0a0a0a0a-0000-4000-8000-00000000000a';
const B = '0b0b0b0b-0000-4000-8000-00000000000b';

/** The part of the shell the page uses: the rail's reload and opening a room. */
class FakeShell {
  reloads = 0;
  readonly opened: ChatRoom[] = [];
  readonly rooms = { findRoom: (): ChatRoom | null => null };
  fetchMyCommunities(): void {
    this.reloads++;
  }
  selectRoom(room: ChatRoom): void {
    this.opened.push(room);
  }
}

function posts(count: number, from = 0): PostSummary[] {
  return Array.from({ length: count }, (_, at) => ({
    id: `p${from + at}`,
    communityId: A,
    title: `Post ${from + at}`,
    isFree: true,
  }));
}

function community(id: string, extra: Partial<HomePayload> = {}): HomePayload {
  return { id, name: id === A ? 'Pixel Guild' : 'Harbour Runners', memberCount: 30, isMember: true, ...extra };
}

type Page = PageHarness<CommunityHomePage>;

async function open(url = `/app/community/${A}`, shell = new FakeShell()): Promise<{ page: Page; shell: FakeShell }> {
  TestBed.overrideProvider(ShellState, { useValue: shell });
  const page = await PageHarness.open(CommunityHomePage, url);
  await show(page, A);
  return { page, shell };
}

async function show(page: Page, id: string): Promise<void> {
  page.fixture.componentRef.setInput('id', id);
  await page.settle();
}

function pending(page: Page, method: string, path: string) {
  return page.backend.expectOne((r) => r.method === method && r.urlWithParams === settings.apiUrl + path);
}

async function answer(page: Page, method: string, path: string, body: object, status = 200): Promise<void> {
  const request = pending(page, method, path);
  if (status === 200) request.flush(body);
  else request.flush(body, { status, statusText: 'Failed' });
  await page.settle();
}

async function opened(home: HomePayload, url?: string): Promise<{ page: Page; shell: FakeShell }> {
  const setup = await open(url);
  await answer(setup.page, 'GET', `/community/${A}/home`, { success: true, community: home });
  return setup;
}

const texts = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((e) => e.textContent!.replace(/\s+/g, ' ').trim());
const activeTab = (page: Page) => page.text('[role="tab"][aria-selected="true"] .label');
const tabButton = (page: Page, label: string) =>
  [...page.element.querySelectorAll<HTMLElement>('[role="tab"]')].find((tab) => tab.textContent!.includes(label))!;

async function reachEnd(page: Page): Promise<void> {
  const sentinel = page.fixture.debugElement.query(By.directive(InfiniteScrollDirective));
  sentinel.injector.get(InfiniteScrollDirective).appInfiniteScroll.emit();
  await page.settle();
}

describe('CommunityHomePage', () => {
  afterEach(() => localStorage.clear());

  it('shows loading, then the hero, the tabs and the sidebar of the community', async () => {
    const { page } = await open();
    expect(page.text('[role="status"]')).toBe('Loading community...');
    await answer(page, 'GET', `/community/${A}/home`, {
      success: true,
      community: community(A, {
        category: 'Gaming',
        memberCount: 1500,
        postCount: 2,
        posts: posts(2),
        createdAt: '2020-03-10T12:00:00Z',
        ownerName: 'Ada Lovelace',
        chatRooms: [{ id: 'r', name: 'general' }],
        twitterHandle: 'pixel',
        youTubeUrl: 'javascript:alert(1)',
        recentMembers: [{ id: 'u1', username: 'ada', firstName: 'Ada', lastName: 'Lovelace' }],
      }),
    });
    expect(page.text('h1')).toBe('Pixel Guild');
    expect(texts(page, 'app-home-hero .stat')).toEqual(['1.5K Members', '2 Posts', 'March 2020 Created']);
    expect(texts(page, '[role="tab"] .label')).toEqual(['Posts', 'Chat']);
    expect(texts(page, '[role="tab"] .count')).toEqual(['2', '1']);
    expect(activeTab(page)).toBe('Posts');
    expect(texts(page, 'app-community-post-card .title')).toEqual(['Post 0', 'Post 1']);
    expect(texts(page, 'app-home-sidebar dt')).toEqual(['Category', 'Created', 'Members', 'Owner']);
    expect(texts(page, 'app-home-sidebar dd')).toEqual(['Gaming', 'March 2020', '1.5K', 'Ada Lovelace']);
    const links = page.element.querySelectorAll<HTMLAnchorElement>('.links a');
    expect([...links].map((a) => [a.getAttribute('href'), a.target])).toEqual([['https://x.com/pixel', '_blank']]);
    expect(texts(page, '.links .plain')).toEqual(['YouTube: javascript:alert(1)']);
    expect(page.element.querySelector('.member')!.getAttribute('href')).toBe('/u/ada');
    expect(page.element.querySelector('.member')!.getAttribute('aria-label')).toBe('Ada Lovelace');
  });

  it.each<[string, number, object, string]>([
    [
      'a refusal with its message',
      200,
      { success: false, message: 'This community is private' },
      'This community is private',
    ],
    ['a refusal without a message', 200, { success: false }, 'Community not found'],
    ['a missing community', 404, { message: 'No such community' }, 'Community not found'],
    ['a failure with a message', 500, { message: 'Database is down' }, 'Database is down'],
    ['a failure without a message', 500, {}, 'Failed to load community'],
  ])('replaces the page for %s', async (_case, status, body, shown) => {
    const { page } = await open();
    await answer(page, 'GET', `/community/${A}/home`, body, status);
    expect(page.text('[role="alert"]')).toBe(shown);
    expect(page.element.querySelector('app-home-hero, [role="tablist"]')).toBeNull();
  });

  it('joins for free, then reloads into the member view and refreshes the rail', async () => {
    const { page, shell } = await opened(community(A, { isMember: false }));
    const join = page.element.querySelector<HTMLButtonElement>('.join')!;
    expect(join.textContent!.trim()).toBe('Join for Free');
    join.click();
    await page.settle();
    await answer(page, 'POST', `/community/${A}/join`, { success: true, message: 'Welcome to Pixel Guild!' });
    expect(shell.reloads).toBe(1);
    await answer(page, 'GET', `/community/${A}/home`, { success: true, community: community(A) });
    expect(page.text('.member-badge')).toBe('Member');
    expect(page.element.querySelector('.join')).toBeNull();
  });

  it.each<[string, number, object, string]>([
    ['its message', 200, { success: false, message: 'Joining is closed' }, 'Joining is closed'],
    [
      'the error body',
      403,
      { message: 'You have been blocked from this community.' },
      'You have been blocked from this community.',
    ],
    ['the fixed text', 500, {}, 'Failed to join community'],
  ])('shows a refused join with %s above the community', async (_case, status, body, shown) => {
    const { page, shell } = await opened(community(A, { isMember: false }));
    page.element.querySelector<HTMLButtonElement>('.join')!.click();
    await page.settle();
    await answer(page, 'POST', `/community/${A}/join`, body, status);
    expect(page.text('.join-error [role="alert"]')).toBe(shown);
    expect(page.text('h1')).toBe('Pixel Guild');
    expect(shell.reloads).toBe(0);
    page.backend.verify();
  });

  it('drops a late home answer and a late posts page of the community the user left', async () => {
    const { page } = await opened(community(A, { postCount: 21, posts: posts(20) }));
    await reachEnd(page);
    const lateA = pending(page, 'GET', `/community/${A}/posts/feed?page=2&pageSize=20`);

    await show(page, B);
    await show(page, A);
    await show(page, B);
    const [slowB, currentB] = page.backend.match(`${settings.apiUrl}/community/${B}/home`);
    const lateHomeA = pending(page, 'GET', `/community/${A}/home`);
    currentB.flush({
      success: true,
      community: community(B, { postCount: 1, posts: [{ id: 'b1', communityId: B, title: 'Harbour news' }] }),
    });
    await page.settle();
    expect(page.text('h1')).toBe('Harbour Runners');

    slowB.flush({ success: true, community: community(B, { name: 'Stale B' }) });
    lateHomeA.flush({ success: true, community: community(A) });
    lateA.flush({ success: true, posts: posts(1, 20), hasMore: false });
    await page.settle();
    expect(page.text('h1')).toBe('Harbour Runners');
    expect(texts(page, 'app-community-post-card .title')).toEqual(['Harbour news']);
  });

  it.each([
    [20, 20, false],
    [20, 21, true],
  ])('with %d of %d posts loaded, offers more: %s', async (shown, total, more) => {
    const { page } = await opened(community(A, { postCount: total, posts: posts(shown) }));
    expect(page.element.querySelector('.sentinel') !== null).toBe(more);
    if (!more) return;
    await reachEnd(page);
    expect(page.element.querySelector('.sentinel')).toBeNull();
    expect(page.element.querySelector('app-home-posts-tab > .more')).not.toBeNull();
    await answer(page, 'GET', `/community/${A}/posts/feed?page=2&pageSize=20`, {
      success: true,
      posts: posts(1, 20),
      hasMore: false,
    });
    expect(page.element.querySelectorAll('app-community-post-card')).toHaveLength(21);
    expect(page.element.querySelector('app-home-posts-tab > .sentinel, app-home-posts-tab > .more')).toBeNull();
  });

  it('says so when the community has no posts', async () => {
    const { page } = await opened(community(A, { postCount: 0, posts: [] }));
    expect(texts(page, 'app-home-posts-tab > .empty > *')).toEqual([
      'No posts yet',
      "This community hasn't published any content yet.",
    ]);
  });

  it('opens a linked tab over the stored one and the welcome page, then drops the link from the address', async () => {
    localStorage.setItem(`community_tab_${A}`, 'posts');
    const welcoming = { hasWelcomePages: true, welcomePage: { content: '<p>Hello</p>' } };
    const { page } = await opened(
      community(A, { ...welcoming, chatRooms: [{ id: 'r', name: 'general' }] }),
      `/app/community/${A}?tab=chat&ref=mail`,
    );
    expect(activeTab(page)).toBe('Chat');
    expect(page.router.url).toBe(`/app/community/${A}?ref=mail`);
    expect(localStorage.getItem(`community_tab_${A}`)).toBe('chat');
    expect(localStorage.getItem(`welcome_seen_${A}`)).toBeNull();
    page.backend.verify();
  });

  it('opens the welcome page once and records that it was seen', async () => {
    const { page } = await opened(
      community(A, { hasWelcomePages: true, welcomePage: { content: '<p>Hello <b>there</b></p>' } }),
    );
    expect(activeTab(page)).toBe('Getting Started');
    expect(page.text('app-getting-started-tab')).toBe('Hello there');
    expect(localStorage.getItem(`welcome_seen_${A}`)).toBe('true');
    expect(pending(page, 'POST', `/community/${A}/welcome-page-seen`).request.body).toEqual({});
  });

  it('opens a stored tab the community does not show on an empty, still labelled area', async () => {
    localStorage.setItem(`community_tab_${A}`, 'videos');
    const { page } = await opened(community(A, { postCount: 3, posts: posts(3) }));
    expect(texts(page, '[role="tab"] .label')).toEqual(['Posts']);
    expect(page.element.querySelector('[role="tab"]')!.getAttribute('tabindex')).toBe('0');
    const panel = page.element.querySelector('[role="tabpanel"]')!;
    expect(panel.getAttribute('aria-label')).toBe('Videos');
    expect(panel.textContent!.trim()).toBe('');
  });

  it('labels the panel by its tab and moves between tabs with the arrow keys', async () => {
    const { page } = await opened(
      community(A, { chatRooms: [{ id: 'r', name: 'general' }], plans: [{ id: 'g', name: 'Gold' } as never] }),
    );
    expect(page.element.querySelector('[role="tabpanel"]')!.getAttribute('aria-labelledby')).toBe('home-tab-posts');
    const posts = tabButton(page, 'Posts');
    posts.focus();
    posts.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    expect(document.activeElement).toBe(tabButton(page, 'Chat'));
    tabButton(page, 'Chat').dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true }));
    expect(document.activeElement).toBe(tabButton(page, 'Membership'));
    tabButton(page, 'Membership').dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    expect(document.activeElement).toBe(posts);
    expect(activeTab(page)).toBe('Posts');
  });

  it('opens a free room in the shell and leads a locked one to the membership', async () => {
    const rooms = [
      { id: 'r1', name: 'general', description: 'Say hi', isFree: true, isLocked: false },
      { id: 'r2', name: 'vault', isFree: false, isLocked: true },
    ];
    const { page, shell } = await opened(
      community(A, { chatRooms: rooms, plans: [{ id: 'g', name: 'Gold' } as never] }),
    );
    tabButton(page, 'Chat').click();
    await page.settle();
    expect(texts(page, 'app-chat-tab .name')).toEqual(['general', 'vault']);
    expect(texts(page, 'app-chat-tab .description')).toEqual(['Say hi']);
    expect(texts(page, 'app-chat-tab .unlock')).toEqual(['Subscribe to unlock']);
    expect(texts(page, 'app-chat-tab .pill')).toEqual(['Free', 'Premium']);
    const [free, locked] = page.element.querySelectorAll<HTMLButtonElement>('.row');
    free.click();
    expect(shell.opened).toEqual([{ id: 'r1', name: 'general' }]);
    locked.click();
    await page.settle();
    expect(activeTab(page)).toBe('Membership');
    expect(localStorage.getItem(`community_tab_${A}`)).toBe('membership');
  });

  it.each([
    ['the only course, which is free, opens at once', [{ id: 'k1', isFree: true }], 'Posts'],
    ['one paid course opens the tab', [{ id: 'k1', isFree: false }], 'Courses'],
    [
      'two courses open the tab',
      [
        { id: 'k1', isFree: true },
        { id: 'k2', isFree: true },
      ],
      'Courses',
    ],
  ])('choosing courses: %s', async (_case, courses, active) => {
    const { page } = await opened(community(A, { courses, courseCount: courses.length }));
    const navigate = vi.spyOn(page.router, 'navigate');
    tabButton(page, 'Courses').click();
    await page.settle();
    expect(activeTab(page)).toBe(active);
    expect(navigate).toHaveBeenCalledTimes(active === 'Posts' ? 1 : 0);
    if (active === 'Posts') expect(page.router.url).toBe(`/app/community/${A}/course/k1`);
  });

  it('shows the courses tab a link asks for, even when its only course is free', async () => {
    const { page } = await opened(
      community(A, { courses: [{ id: 'k1', isFree: true }], courseCount: 1 }),
      `/app/community/${A}?tab=courses`,
    );
    await page.settle();
    expect(activeTab(page)).toBe('Courses');
    expect(page.router.url).toBe(`/app/community/${A}`);
  });
});
