import { Component, signal } from '@angular/core';
import { HomePayload } from '../../community/home/home-record';
import { HostCommand } from '../../foundation/desktop-bridge/host-channel';
import { installFakeHost, removeFakeHost } from '../../foundation/desktop-bridge/testing/fake-host';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { AlbumsTab } from './albums-tab';
import { FilesTab } from './files-tab';
import { PodcastsTab } from './podcasts-tab';
import { VideosTab } from './videos-tab';
import { click, control, guid, texts } from '../testing/media-page-testing';

const C = '0c0c0c0c-0000-4000-8000-00000000000c';
const [V1, V2, V3, P1, P2] = [1, 2, 3, 4, 5].map(guid);

/** The home page's part: a payload, the active tab, and what locked content asked for. */
@Component({
  imports: [AlbumsTab, FilesTab, PodcastsTab, VideosTab],
  template: `
    @if (home(); as home) {
      @switch (tab()) {
        @case ('files') {
          <app-files-tab [home]="home" (locked)="locks = locks + 1" />
        }
        @case ('albums') {
          <app-albums-tab [home]="home" (locked)="locks = locks + 1" />
        }
        @case ('videos') {
          <app-videos-tab [home]="home" (locked)="locks = locks + 1" />
        }
        @case ('podcasts') {
          <app-podcasts-tab [home]="home" (locked)="locks = locks + 1" />
        }
      }
    }
  `,
})
class HomeStandIn {
  readonly home = signal<HomePayload | null>(null);
  readonly tab = signal('');
  locks = 0;
}

type Page = PageHarness<HomeStandIn>;

async function show(tab: string, home: Partial<HomePayload>): Promise<Page> {
  const page = await PageHarness.open(HomeStandIn, `/app/community/${C}`);
  page.fixture.componentInstance.home.set({ id: C, name: 'Pixel Guild', ...home } as HomePayload);
  page.fixture.componentInstance.tab.set(tab);
  await page.settle();
  return page;
}

async function switchTo(page: Page, tab: string): Promise<void> {
  page.fixture.componentInstance.tab.set(tab);
  await page.settle();
}

const path = (rest: string) => `${settings.apiUrl}/community/${C}${rest}`;
const requests = (page: Page, rest: string) => page.backend.match((r) => r.url === path(rest));

describe('media tabs of the community home', () => {
  afterEach(() => removeFakeHost());

  it('opens an unlocked folder and sends a locked one to the plans', async () => {
    const page = await show('files', {
      fileFolders: [
        { id: 'f1', name: 'Manuals', description: 'Read me', isFree: true, fileCount: 1 },
        { id: 'f2', name: 'Secrets', description: 'hidden', isLocked: true, fileCount: 3 },
      ],
    } as Partial<HomePayload>);
    expect(texts(page, '.row')).toEqual(['Manuals Read me 1 file Free', 'Secrets Subscribe to unlock 3 files Premium']);
    await click(page, control(page, 'Secrets'));
    expect(page.fixture.componentInstance.locks).toBe(1);
    await click(page, control(page, 'Manuals'));
    expect(page.router.url).toBe(`/app/community/${C}/files/f1`);
  });

  it('shows locked albums as premium and opens the others', async () => {
    const page = await show('albums', {
      photoAlbums: [
        { id: 'a1', name: 'Trips', photoCount: 1 },
        { id: 'a2', name: 'Vault', photoCount: 9, isLocked: true },
      ],
    } as Partial<HomePayload>);
    expect(texts(page, '.card')).toEqual(['Trips 1 photo', 'Upgrade to Unlock Vault Premium Content']);
    await click(page, control(page, 'Vault'));
    expect(page.fixture.componentInstance.locks).toBe(1);
    await click(page, control(page, 'Trips'));
    expect(page.router.url).toBe(`/app/community/${C}/albums/a1`);
  });

  describe('videos', () => {
    const home = {
      videoCategories: [
        { id: V1, name: 'Basics', videoCount: 9 },
        { id: V2, name: 'Pro', videoCount: 1, isLocked: true },
        { id: V3, name: 'Extras', videoCount: 2 },
      ],
    } as Partial<HomePayload>;

    it('loads each open category once a visit, however often the tab opens', async () => {
      const page = await show('videos', home);
      const [basics] = requests(page, `/video-library/${V1}/view`);
      const [extras] = requests(page, `/video-library/${V3}/view`);
      expect(requests(page, `/video-library/${V2}/view`)).toEqual([]);
      expect(page.element.querySelectorAll('[role="status"]')).toHaveLength(2);

      basics.flush({
        success: true,
        category: { id: V1, videos: [{ id: 'x', title: 'Welcome', videoDuration: 119.7, videoStatus: 3 }] },
      });
      extras.flush({ success: true, category: { id: V3, videos: [] } });
      await page.settle();
      expect(texts(page, '.tile')).toEqual(['1:59 Welcome']);
      expect(page.text('.empty')).toBe('No videos in this category yet.');

      await switchTo(page, 'files');
      await switchTo(page, 'videos');
      page.backend.verify();
      expect(texts(page, '.tile')).toEqual(['1:59 Welcome']);
      expect(control(page, 'Welcome')!.getAttribute('href')).toBe(`/app/community/${C}/videos/x`);
    });

    it('holds placeholders (at most 6) until a category loads, and again after a failure', async () => {
      const page = await show('files', home);
      await switchTo(page, 'videos');
      requests(page, `/video-library/${V1}/view`)[0].flush({}, { status: 500, statusText: 'Failed' });
      await page.settle();
      expect(page.element.querySelectorAll('section:first-child .placeholder')).toHaveLength(6);
      await click(page, control(page, 'Upgrade to Unlock'));
      expect(page.fixture.componentInstance.locks).toBe(1);
      // A failed category is asked for again the next time the tab opens.
      await switchTo(page, 'files');
      await switchTo(page, 'videos');
      expect(requests(page, `/video-library/${V1}/view`)).toHaveLength(1);
    });

    it('starts a new visit with a new payload', async () => {
      const page = await show('videos', home);
      requests(page, `/video-library/${V1}/view`)[0].flush({ success: true, category: { id: V1, videos: [] } });
      requests(page, `/video-library/${V3}/view`);
      page.fixture.componentInstance.home.set({ id: C, name: 'Pixel Guild', ...home } as HomePayload);
      await page.settle();
      expect(requests(page, `/video-library/${V1}/view`)).toHaveLength(1);
    });
  });

  describe('podcasts', () => {
    const feed = {
      categoryId: P1,
      feedUrl: 'https://feeds.example/p1.xml',
      applePodcastUrl: 'podcast://feeds.example/p1.xml',
      overcastUrl: 'https://overcast.example/add?url=p1',
    };

    it('opens the only podcast at once, without a catalog, and asks for the feeds once', async () => {
      const page = await show('podcasts', {
        podcastCategories: [{ id: P1, name: 'Talks', episodeCount: 7 }],
      } as Partial<HomePayload>);
      expect(page.element.querySelectorAll('[role="status"]')).toHaveLength(1);
      expect(control(page, 'All Podcasts')).toBeUndefined();
      requests(page, `/podcast-library/${P1}/view`)[0].flush({
        success: true,
        category: {
          id: P1,
          episodes: [{ id: 'e1', title: 'Pilot', description: 'First', audioDuration: 3600 }],
        },
      });
      requests(page, '/podcast-library/feed-token')[0].flush({ success: true, feeds: [feed] });
      await page.settle();
      expect(texts(page, '.episode')).toEqual(['1 Pilot First 60:00']);
      expect(page.text('.feed-title')).toBe('Listen in your favorite app');

      await switchTo(page, 'files');
      await switchTo(page, 'podcasts');
      page.backend.verify();
    });

    it('shows a catalog among several, loads a chosen podcast once and goes back to the catalog', async () => {
      const page = await show('podcasts', {
        podcastCategories: [
          { id: P1, name: 'Talks', episodeCount: 7 },
          { id: P2, name: 'Members only', episodeCount: 1, isLocked: true },
        ],
      } as Partial<HomePayload>);
      requests(page, '/podcast-library/feed-token')[0].flush({ success: true, feeds: [] });
      expect(requests(page, `/podcast-library/${P1}/view`)).toEqual([]);
      expect(texts(page, '.card .name')).toEqual(['Talks', 'Members only']);

      await click(page, control(page, 'Members only'));
      expect(page.fixture.componentInstance.locks).toBe(1);
      await click(page, control(page, 'Talks'));
      expect(page.element.querySelectorAll('[role="status"]')).toHaveLength(1);
      requests(page, `/podcast-library/${P1}/view`)[0].flush({ success: true, category: { id: P1, episodes: [] } });
      await page.settle();
      expect(page.text('.empty')).toBe('No episodes in this podcast yet.');

      await click(page, control(page, 'All Podcasts'));
      await click(page, control(page, 'Talks'));
      page.backend.verify();
    });

    it('opens only web addresses of podcast apps, through the host', async () => {
      const host = installFakeHost();
      const page = await show('podcasts', {
        podcastCategories: [{ id: P1, name: 'Talks', episodeCount: 0 }],
      } as Partial<HomePayload>);
      requests(page, `/podcast-library/${P1}/view`)[0].flush({ success: true, category: { id: P1, episodes: [] } });
      requests(page, '/podcast-library/feed-token')[0].flush({ success: true, feeds: [feed] });
      await page.settle();

      await click(page, control(page, 'Apple Podcasts'));
      expect(host.commands()).toEqual([]);
      expect(page.text('[role="alert"]')).toBe('This podcast app link cannot be opened.');
      await click(page, control(page, 'Overcast'));
      expect(host.invoked).toEqual([{ command: HostCommand.shellOpen, args: { url: feed.overcastUrl } }]);
      expect(page.text('[role="alert"]')).toBeUndefined();
    });

    it('copies the feed address and regenerates it only after confirming', async () => {
      const writeText = vi.fn().mockResolvedValue(undefined);
      Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
      const page = await show('podcasts', {
        podcastCategories: [{ id: P1, name: 'Talks', episodeCount: 0 }],
      } as Partial<HomePayload>);
      requests(page, `/podcast-library/${P1}/view`)[0].flush({ success: true, category: { id: P1, episodes: [] } });
      requests(page, '/podcast-library/feed-token')[0].flush({ success: true, feeds: [feed] });
      await page.settle();

      vi.useFakeTimers();
      try {
        control(page, 'Copy RSS')!.click();
        await vi.advanceTimersByTimeAsync(0);
        page.fixture.detectChanges();
        expect(writeText).toHaveBeenCalledWith(feed.feedUrl);
        expect(control(page, 'Copied!')).toBeDefined();
        await vi.advanceTimersByTimeAsync(2000);
        page.fixture.detectChanges();
        expect(control(page, 'Copy RSS')).toBeDefined();
      } finally {
        vi.useRealTimers();
      }

      await click(page, control(page, 'Regenerate feed URL'));
      expect(page.text('[role="alertdialog"] h2')).toBe('Regenerate Feed URL');
      await click(page, control(page, 'Cancel'));
      expect(requests(page, '/podcast-library/feed-token/regenerate')).toEqual([]);

      await click(page, control(page, 'Regenerate feed URL'));
      await click(page, control(page, 'Confirm'));
      const renewed = { ...feed, feedUrl: 'https://feeds.example/new.xml' };
      requests(page, '/podcast-library/feed-token/regenerate')[0].flush({ success: true, feeds: [renewed] });
      await page.settle();
      await click(page, control(page, 'Copy RSS'));
      expect(writeText).toHaveBeenLastCalledWith(renewed.feedUrl);
    });
  });
});
