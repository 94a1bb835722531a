import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { click, control, guid, openPage, reply, requests, texts } from '../testing/media-page-testing';
import { VideoPlayerPage } from './video-player-page';

const [C, V, NEXT, MINE, THEIRS] = [1, 2, 3, 4, 5].map(guid);
const base = `/community/${C}/video-library`;
const VIEWER = { id: 'viewer', email: 'sam@example.com', firstName: 'Sam' };
const comment = (id: string, authorId: string, content: string) => ({
  id,
  authorId,
  authorName: authorId === 'viewer' ? 'Sam' : 'Grace',
  content,
  createdAt: '2025-03-05T12:00:00Z',
});

function video(change: object = {}) {
  return {
    id: V,
    title: 'Welcome tour',
    description: 'Start here',
    muxPlaybackId: 'play_1',
    categoryName: 'Basics',
    videoDuration: 125.9,
    videoStatus: 3,
    viewCount: 12345,
    likeCount: 4,
    commentCount: 2,
    isLikedByCurrentUser: false,
    isBookmarkedByCurrentUser: false,
    isMember: true,
    userRole: 'Member',
    comments: [comment(MINE, 'viewer', 'Mine'), comment(THEIRS, 'other', 'Theirs')],
    relatedVideos: [
      { id: NEXT, title: 'Part two', videoDuration: 61, progressPercent: 40, categoryName: 'Basics', viewCount: 0 },
    ],
    ...change,
  };
}

type Page = PageHarness<VideoPlayerPage>;

async function opened(shown: object = video()): Promise<Page> {
  localStorage.setItem('current_user', JSON.stringify(VIEWER));
  const page = await openPage(VideoPlayerPage, { id: C, videoId: V });
  expect(page.text('[role="status"]')).toBe('Loading video...');
  await reply(page, `${base}/videos/${V}/view`, { success: true, video: shown });
  return page;
}

/** The texts of the comments that offer the viewer a delete button. */
const deletable = (page: Page) =>
  [...page.element.querySelectorAll('app-comment-item')]
    .filter((item) => item.querySelector('[aria-label="Delete comment"]'))
    .map((item) => item.querySelector('.text')!.textContent);

describe('VideoPlayerPage', () => {
  afterEach(() => localStorage.clear());

  it('shows the video with its meta line, switches and what comes next', async () => {
    const page = await opened();
    expect(page.element.querySelector('video')!.getAttribute('src')).toBe(
      `${settings.apiUrl.replace(/\/api$/, '')}/videos/play_1.mp4`,
    );
    expect(page.text('h1')).toBe('Welcome tour');
    expect(texts(page, '.media-page > .layout .meta')[0]).toBe('12K views · Basics · 2:05');
    // Likes are off unless the creator turned them on; sharing is on unless turned off.
    expect(control(page, 'likes')).toBeUndefined();
    expect(control(page, 'Share')).toBeDefined();
    expect(texts(page, '.up-next .next')).toEqual(['1:01 Part two Basics']);
    expect(page.element.querySelector<HTMLElement>('.watched')!.style.width).toBe('40%');
  });

  it.each([
    [
      {
        viewCountEnabled: false,
        shareEnabled: false,
        bookmarksEnabled: false,
        commentsEnabled: false,
        likesEnabled: true,
      },
      ['♥ 4 likes'],
    ],
    [{ muxPlaybackId: null }, ['Save', 'Share']],
  ])('follows the switches of %j', async (change, buttons) => {
    const page = await opened(video(change));
    expect(texts(page, '.engagement button')).toEqual(buttons);
    expect(page.element.querySelector('app-video-comments') !== null).toBe(!('commentsEnabled' in change));
    if ('muxPlaybackId' in change) expect(page.text('.unavailable')).toBe('Video is not available yet');
  });

  it('likes at once, takes the service word, and puts the like back when it fails', async () => {
    const page = await opened(video({ likesEnabled: true }));
    await click(page, control(page, 'likes'));
    expect(page.text('.engagement button')).toBe('♥ 5 likes');
    await reply(page, `${base}/videos/${V}/like`, { success: true, isLiked: true, likeCount: 9 }, 200, 'POST');
    expect(page.text('.engagement button')).toBe('♥ 9 likes');

    await click(page, control(page, 'likes'));
    expect(page.text('.engagement button')).toBe('♥ 8 likes');
    await reply(page, `${base}/videos/${V}/like`, {}, 500, 'POST');
    expect(page.text('.engagement button')).toBe('♥ 9 likes');
    expect(control(page, 'likes')!.getAttribute('aria-pressed')).toBe('true');

    await click(page, control(page, 'Save'));
    expect(control(page, 'Saved')).toBeDefined();
    await reply(page, `${base}/videos/${V}/bookmark`, { success: false }, 200, 'POST');
    expect(control(page, 'Saved')).toBeUndefined();
  });

  it('shares the public site address of the video', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const page = await opened();
    await click(page, control(page, 'Share'));
    expect(writeText).toHaveBeenCalledWith(
      `${new URL(settings.publicSiteOrigin).origin}/app/community/${C}/videos/${V}`,
    );
    expect(control(page, 'Copied!')).toBeDefined();
  });

  it.each([
    ['a member', 'Member', ['Mine']],
    ['a numbered member', 0, ['Mine']],
    ['an administrator by name', 'Admin', ['Mine', 'Theirs']],
    ['an administrator by number', 2, ['Mine', 'Theirs']],
    ['an owner by number', 3, ['Mine', 'Theirs']],
  ])('lets %s delete %j', async (_, userRole, shown) => {
    const page = await opened(video({ userRole }));
    expect(deletable(page)).toEqual(shown);
  });

  it('adds a comment on top and removes one without asking', async () => {
    const page = await opened();
    page.element.querySelector('textarea')!.value = 'Nice one';
    page.element.querySelector('textarea')!.dispatchEvent(new Event('input'));
    await page.settle();
    expect(page.text('.counter')).toBe('8/2000');
    await page.submit();
    const created = requests(page, `${base}/videos/${V}/comments`, 'POST')[0];
    expect(created.request.body).toEqual({ content: 'Nice one' });
    created.flush({ success: true, comment: comment(guid(6), 'viewer', 'Nice one') });
    await page.settle();
    expect(page.text('#video-comments-heading')).toBe('Comments (3)');
    expect(texts(page, 'app-comment-item .text')).toEqual(['Nice one', 'Mine', 'Theirs']);

    await click(page, page.element.querySelector<HTMLElement>('app-comment-item [aria-label="Delete comment"]')!);
    await reply(page, `${base}/comments/${guid(6)}`, { success: true }, 200, 'DELETE');
    expect(page.text('#video-comments-heading')).toBe('Comments (2)');
  });

  it('asks visitors to join before they comment', async () => {
    const page = await opened(video({ isMember: false, comments: [] }));
    expect(page.text('.join')).toBe('Join this community to comment');
    expect(texts(page, '.empty')).toEqual(['No comments yet Be the first to share your thoughts!']);
  });

  it.each([
    [{ success: false, message: 'No access to this video' }, 200, 'upgrade'],
    [{ success: false, message: 'Removed' }, 200, 'Removed'],
    [{ success: false }, 200, 'Video not found'],
    [{}, 403, 'upgrade'],
    [{ message: 'Broken' }, 500, 'Broken'],
    [{}, 500, 'Failed to load video'],
  ])('turns %j (status %i) into %j', async (body, status, outcome) => {
    const page = await openPage(VideoPlayerPage, { id: C, videoId: V });
    await reply(page, `${base}/videos/${V}/view`, body, status);
    if (outcome === 'upgrade') expect(page.router.url).toBe(`/app/community/${C}/upgrade`);
    else {
      expect(page.text('h1')).toBe(outcome);
      expect(control(page, 'Back to Videos')).toBeDefined();
    }
  });
});
