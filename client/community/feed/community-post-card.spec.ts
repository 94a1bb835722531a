import { Component, signal } from '@angular/core';
import { PostSummary } from '../../api/records/post';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { answer, buttonNamed, clickOn, firstPageOf, textsOf, typeInto } from './testing/card-testing';
import { CommunityPostCard, PostCardCommunity, PostCardVariant } from './community-post-card';

const C = '11111111-1111-4111-8111-111111111111';
const P = '22222222-2222-4222-8222-222222222222';
const POST_URL = `${settings.apiUrl}/community/${C}/posts/${P}`;
const VIEWER = { id: 'aaaaaaaa-0000-4000-8000-00000000000a', email: 'sam@example.com', firstName: 'Sam' };
const HOME: PostCardCommunity = { id: C, name: 'Night Owls', bannerColor: '#123456' };

function summary(change: Partial<PostSummary> = {}): PostSummary {
  return {
    id: P,
    communityId: C,
    title: 'Moon walk',
    contentPreview: 'Short text',
    isFree: true,
    isLocked: false,
    publishedAt: new Date().toISOString(),
    authorName: 'Ada',
    reactions: [{ emoji: 'Heart', count: 2 }],
    myReaction: null,
    likeCount: 2,
    commentCount: 4,
    commentsEnabled: true,
    communityName: 'Star Gazers',
    ...change,
  };
}

const comment = (n: number) => ({
  id: `cccccccc-0000-4000-8000-${String(n).padStart(12, '0')}`,
  authorId: VIEWER.id,
  authorName: `Writer ${n}`,
  content: `Comment ${n}`,
  createdAt: '2020-03-05T12:00:00',
});

@Component({
  imports: [CommunityPostCard],
  template: `<app-community-post-card
    [post]="post()"
    [variant]="variant()"
    [community]="home"
    (lockedClick)="lockedClicks = lockedClicks + 1"
  />`,
})
class Host {
  readonly post = signal(summary());
  readonly variant = signal<PostCardVariant>('discover');
  readonly home = HOME;
  lockedClicks = 0;
}

type Card = PageHarness<Host>;

async function card(post = summary(), variant: PostCardVariant = 'discover'): Promise<Card> {
  localStorage.setItem('current_user', JSON.stringify(VIEWER));
  const page = await PageHarness.open(Host, '/app');
  page.fixture.componentInstance.post.set(post);
  page.fixture.componentInstance.variant.set(variant);
  await page.settle();
  return page;
}

describe('CommunityPostCard', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('shows a feed post and opens it from the card with the way back to the feed', async () => {
    const page = await card();
    expect(page.element.querySelector('a.community')?.getAttribute('href')).toBe(`/app/community/${C}`);
    expect(page.text('.community-name')).toBe('Star Gazers');
    expect(page.text('.byline')?.replace(/\s+/g, ' ')).toBe('Ada · Today');
    expect(page.text('.pill')).toBe('Free');
    expect(page.element.querySelector('.title a')?.getAttribute('href')).toBe(`/app/community/${C}/post/${P}`);
    expect(textsOf(page, '.badge')).toEqual(['❤️Love2']);
    expect(page.text('.count')).toBe('4 comments');

    await clickOn(page, page.element.querySelector('.text'));
    expect(page.router.url).toBe(`/app/community/${C}/post/${P}`);
    expect(page.router.lastSuccessfulNavigation()?.extras.state).toEqual({ from: 'discover' });
  });

  it('shows the community it is given, written-out dates, and no comment panel when comments are off', async () => {
    const page = await card(summary({ publishedAt: '2025-03-05T12:00:00', commentsEnabled: false }), 'community');
    expect(page.element.querySelector('a.community')).toBeNull();
    expect(page.text('.community-name')).toBe('Night Owls');
    expect(page.text('.byline')?.replace(/\s+/g, ' ')).toBe('Ada · Mar 5, 2025');
    expect(buttonNamed(page, '💬 Comment')).toBeUndefined();
    expect(page.element.querySelector('.count')).toBeNull();
  });

  it.each<[PostCardVariant, string, number]>([
    ['discover', 'Premium — Subscribe to unlock', 0],
    ['community', 'Subscribe to unlock', 2],
  ])(
    'a locked card in the %s variant reads "%s" and asks for the membership %i times',
    async (variant, lock, asked) => {
      const page = await card(summary({ isLocked: true, isFree: false, contentPreview: 'x'.repeat(301) }), variant);
      expect(page.text('.lock')).toBe(`🔒 ${lock}`);
      expect(page.text('.pill')).toBe('Premium');
      expect(page.element.querySelector('.title a')).toBeNull();
      await clickOn(page, page.element.querySelector('.text'));
      await clickOn(page, page.element.querySelector('.lock'));
      expect(page.router.url).toBe('/app');
      expect(page.fixture.componentInstance.lockedClicks).toBe(asked);
    },
  );

  it('loads the first comments once, views more with room for five, and puts a sent one on top', async () => {
    const page = await card();
    await clickOn(page, buttonNamed(page, '💬 Comment'));
    await answer(page, firstPageOf(page, `${POST_URL}/comments`, 2), {
      success: true,
      comments: [comment(1), comment(2)],
      hasMore: true,
    });
    await clickOn(page, buttonNamed(page, '💬 Comment'));
    await clickOn(page, buttonNamed(page, '💬 Comment'));
    page.backend.expectNone(`${POST_URL}/comments`);
    expect(textsOf(page, '.comment .text')).toEqual(['Comment 1', 'Comment 2']);

    await clickOn(page, buttonNamed(page, 'View more comments'));
    expect(buttonNamed(page, 'Loading...')?.disabled).toBe(true);
    await answer(page, firstPageOf(page, `${POST_URL}/comments`, 7), {
      success: true,
      comments: [1, 2, 3].map(comment),
      hasMore: false,
    });
    expect(textsOf(page, '.comment .text')).toEqual(['Comment 1', 'Comment 2', 'Comment 3']);
    expect(buttonNamed(page, 'View more comments')).toBeUndefined();

    const field = page.element.querySelector<HTMLTextAreaElement>('textarea')!;
    await typeInto(page, field, '  Lovely  ');
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    await page.settle();
    const sent = page.backend.expectOne({ method: 'POST', url: `${POST_URL}/comments` });
    expect(sent.request.body).toEqual({ content: 'Lovely' });
    await answer(page, sent, { success: true, comment: { ...comment(9), content: 'Lovely' } });
    expect(textsOf(page, '.comment .text')[0]).toBe('Lovely');
    expect(page.text('.count')).toBe('5 comments');
    expect(field.value).toBe('');
  });

  it.each<[PostCardVariant, number, object, string | undefined]>([
    ['discover', 200, { success: false, message: 'Comments are closed' }, 'Comments are closed'],
    ['discover', 500, {}, 'Failed to load comments'],
    ['community', 500, {}, undefined],
  ])('in the %s variant a failed comment load (%i) shows %j', async (variant, status, body, shown) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card(summary(), variant);
    await clickOn(page, buttonNamed(page, '💬 Comment'));
    await answer(page, firstPageOf(page, `${POST_URL}/comments`, 2), body, status);
    expect(page.text('[role="alert"]')).toBe(shown);
  });

  it('writes a failed send in the panel and keeps the text', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card();
    await clickOn(page, buttonNamed(page, '💬 Comment'));
    await answer(page, firstPageOf(page, `${POST_URL}/comments`, 2), { success: true, comments: [], hasMore: false });
    const field = page.element.querySelector<HTMLTextAreaElement>('textarea')!;
    await typeInto(page, field, 'Hi');
    await clickOn(page, page.element.querySelector('[aria-label="Send comment"]'));
    await answer(page, page.backend.expectOne(`${POST_URL}/comments`), {}, 500);
    expect(page.text('[role="alert"]')).toBe('Failed to post comment');
    expect(field.value).toBe('Hi');
  });

  it('reacts at once and takes the reaction back when the service fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = await card();
    await clickOn(page, page.element.querySelector('app-reaction-picker .main'));
    expect(textsOf(page, '.badge')).toEqual(['❤️Love2', '👍Like']);
    const request = page.backend.expectOne({ method: 'POST', url: `${POST_URL}/like` });
    expect(request.request.body).toEqual({ emoji: 'ThumbsUp' });
    await answer(page, request, {}, 500);
    expect(textsOf(page, '.badge')).toEqual(['❤️Love2']);
    expect(page.router.url).toBe('/app');
  });
});
