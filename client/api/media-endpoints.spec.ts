import { TestBed } from '@angular/core/testing';
import { HttpEventType, provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Observable } from 'rxjs';
import { UploadEvent } from './api-client';
import { ApiService } from './api-service';
import { InvalidPathValueError } from './api-path';
import { TEST_API_URL, TestSession, provideTestApi } from './testing/test-api';

const C = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const F = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';
const I = '0b1c2d3e-4f50-4617-8a9b-acbdcedfe0f1';
const folder = { name: 'Docs', description: 'Notes', isFree: false, planIds: [I], oneTimePurchasePrice: 9.99 };
const switches = {
  commentsEnabled: true,
  likesEnabled: false,
  viewCountEnabled: true,
  bookmarksEnabled: true,
  shareEnabled: false,
};
const podcast = { ...folder, author: 'Ada', language: 'en', itunesCategory: 'Technology', isExplicit: false };
const file = new Blob(['bytes']);

function setUp() {
  TestBed.configureTestingModule({
    providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi(new TestSession())],
  });
  return { api: TestBed.inject(ApiService), backend: TestBed.inject(HttpTestingController) };
}

type Case = [string, (api: ApiService) => Observable<unknown>, string, string, unknown];

/** Checks that each call sends one request with the verb, path, query and body of its row. */
function sendsAsListed(cases: Case[]) {
  it.each<Case>(cases)('%s', (_name, send, method, path, body) => {
    const { api, backend } = setUp();
    send(api).subscribe();
    const request = backend.expectOne((r) => r.urlWithParams === TEST_API_URL + path);
    expect(request.request.method).toBe(method);
    if (body === 'file') {
      expect([...(request.request.body as FormData).keys()]).toEqual(['file']);
    } else {
      expect(request.request.body).toEqual(body);
    }
    backend.verify();
  });
}

describe('file folder endpoints', () => {
  const base = `/community/${C}/files`;
  sendsAsListed([
    ['getFileFolders', (api) => api.getFileFolders(C), 'GET', `${base}/folders`, null],
    ['createFileFolder', (api) => api.createFileFolder(C, folder), 'POST', `${base}/folders`, folder],
    ['updateFileFolder', (api) => api.updateFileFolder(C, F, folder), 'PUT', `${base}/folders/${F}`, folder],
    ['deleteFileFolder', (api) => api.deleteFileFolder(C, F), 'DELETE', `${base}/folders/${F}`, null],
    ['getFolderFiles', (api) => api.getFolderFiles(C, F), 'GET', `${base}/folders/${F}/files`, null],
    ['uploadFile', (api) => api.uploadFile(C, F, file), 'POST', `${base}/folders/${F}/upload`, 'file'],
    ['deleteFile', (api) => api.deleteFile(C, I), 'DELETE', `${base}/${I}`, null],
    ['getMemberFileFolders', (api) => api.getMemberFileFolders(C), 'GET', `${base}/member/folders`, null],
    ['getMemberFolderFiles', (api) => api.getMemberFolderFiles(C, F), 'GET', `${base}/member/folders/${F}/files`, null],
  ]);
});

describe('photo album endpoints', () => {
  const base = `/community/${C}/photo-albums`;
  sendsAsListed([
    ['getPhotoAlbums', (api) => api.getPhotoAlbums(C), 'GET', base, null],
    ['createPhotoAlbum', (api) => api.createPhotoAlbum(C, folder), 'POST', base, folder],
    ['updatePhotoAlbum', (api) => api.updatePhotoAlbum(C, F, folder), 'PUT', `${base}/${F}`, folder],
    ['deletePhotoAlbum', (api) => api.deletePhotoAlbum(C, F), 'DELETE', `${base}/${F}`, null],
    ['getAlbumPhotos', (api) => api.getAlbumPhotos(C, F), 'GET', `${base}/${F}/photos`, null],
    ['uploadAlbumPhoto', (api) => api.uploadAlbumPhoto(C, F, file), 'POST', `${base}/${F}/upload`, 'file'],
    [
      'updateAlbumPhoto',
      (api) => api.updateAlbumPhoto(C, F, I, { title: 'Beach' }),
      'PUT',
      `${base}/${F}/photos/${I}`,
      { title: 'Beach' },
    ],
    ['deleteAlbumPhoto', (api) => api.deleteAlbumPhoto(C, I), 'DELETE', `${base}/photos/${I}`, null],
    ['getAlbumView', (api) => api.getAlbumView(C, F), 'GET', `${base}/${F}/view`, null],
  ]);
});

describe('video library endpoints', () => {
  const base = `/community/${C}/video-library`;
  const category = { ...folder, ...switches };
  sendsAsListed([
    ['getVideoCategories', (api) => api.getVideoCategories(C), 'GET', base, null],
    ['createVideoCategory', (api) => api.createVideoCategory(C, category), 'POST', base, category],
    ['updateVideoCategory', (api) => api.updateVideoCategory(C, F, category), 'PUT', `${base}/${F}`, category],
    ['deleteVideoCategory', (api) => api.deleteVideoCategory(C, F), 'DELETE', `${base}/${F}`, null],
    ['getVideoItems', (api) => api.getVideoItems(C, F), 'GET', `${base}/${F}/videos`, null],
    [
      'createVideoItem',
      (api) => api.createVideoItem(C, F, { title: 'Intro' }),
      'POST',
      `${base}/${F}/videos`,
      { title: 'Intro' },
    ],
    [
      'updateVideoItem',
      (api) => api.updateVideoItem(C, F, I, { description: 'Longer' }),
      'PUT',
      `${base}/${F}/videos/${I}`,
      { description: 'Longer' },
    ],
    ['deleteVideoItem', (api) => api.deleteVideoItem(C, I), 'DELETE', `${base}/videos/${I}`, null],
    ['getVideoUploadUrl', (api) => api.getVideoUploadUrl(C, I), 'POST', `${base}/videos/${I}/upload-url`, {}],
    [
      'markVideoUploadComplete',
      (api) => api.markVideoUploadComplete(C, I),
      'POST',
      `${base}/videos/${I}/upload-complete`,
      {},
    ],
    ['resetVideoItemStatus', (api) => api.resetVideoItemStatus(C, I), 'POST', `${base}/videos/${I}/reset-video`, {}],
    ['getCategoryView', (api) => api.getCategoryView(C, F), 'GET', `${base}/${F}/view`, null],
    ['getVideoView', (api) => api.getVideoView(C, I), 'GET', `${base}/videos/${I}/view`, null],
    [
      'getVideoComments with its defaults',
      (api) => api.getVideoComments(C, I),
      'GET',
      `${base}/videos/${I}/comments?page=1&pageSize=20`,
      null,
    ],
    [
      'createVideoComment',
      (api) => api.createVideoComment(C, I, 'Nice'),
      'POST',
      `${base}/videos/${I}/comments`,
      { content: 'Nice' },
    ],
    ['deleteVideoComment', (api) => api.deleteVideoComment(C, F), 'DELETE', `${base}/comments/${F}`, null],
    ['toggleVideoLike', (api) => api.toggleVideoLike(C, I), 'POST', `${base}/videos/${I}/like`, {}],
    ['toggleVideoBookmark', (api) => api.toggleVideoBookmark(C, I), 'POST', `${base}/videos/${I}/bookmark`, {}],
    [
      'updateVideoProgress in seconds with fractions',
      (api) => api.updateVideoProgress(C, I, 12.5, 300.25),
      'POST',
      `${base}/videos/${I}/progress`,
      { progressSeconds: 12.5, durationSeconds: 300.25 },
    ],
    ['getBookmarkedVideos', (api) => api.getBookmarkedVideos(C), 'GET', `${base}/bookmarks`, null],
  ]);
});

describe('podcast endpoints', () => {
  const base = `/community/${C}/podcast-library`;
  const episode = { title: 'Pilot', publishedAt: '2026-01-02T03:04:05.000Z', seasonNumber: 1, episodeType: 'full' };
  sendsAsListed([
    ['getPodcastCategories', (api) => api.getPodcastCategories(C), 'GET', base, null],
    ['createPodcastCategory', (api) => api.createPodcastCategory(C, podcast), 'POST', base, podcast],
    ['updatePodcastCategory', (api) => api.updatePodcastCategory(C, F, podcast), 'PUT', `${base}/${F}`, podcast],
    ['deletePodcastCategory', (api) => api.deletePodcastCategory(C, F), 'DELETE', `${base}/${F}`, null],
    [
      'uploadPodcastCoverImage',
      (api) => api.uploadPodcastCoverImage(C, F, file),
      'POST',
      `${base}/${F}/cover-image`,
      'file',
    ],
    ['getPodcastEpisodes', (api) => api.getPodcastEpisodes(C, F), 'GET', `${base}/${F}/episodes`, null],
    [
      'createPodcastEpisode',
      (api) => api.createPodcastEpisode(C, F, episode),
      'POST',
      `${base}/${F}/episodes`,
      episode,
    ],
    [
      'updatePodcastEpisode',
      (api) => api.updatePodcastEpisode(C, F, I, { episodeNumber: 2 }),
      'PUT',
      `${base}/${F}/episodes/${I}`,
      { episodeNumber: 2 },
    ],
    ['deletePodcastEpisode', (api) => api.deletePodcastEpisode(C, I), 'DELETE', `${base}/episodes/${I}`, null],
    [
      'uploadPodcastEpisodeCoverImage',
      (api) => api.uploadPodcastEpisodeCoverImage(C, I, file),
      'POST',
      `${base}/episodes/${I}/cover-image`,
      'file',
    ],
    [
      'resetPodcastEpisodeStatus',
      (api) => api.resetPodcastEpisodeStatus(C, I),
      'POST',
      `${base}/episodes/${I}/reset-audio`,
      {},
    ],
    [
      'reorderPodcastEpisodes',
      (api) => api.reorderPodcastEpisodes(C, F, [I, F]),
      'PUT',
      `${base}/${F}/reorder-episodes`,
      { episodeIds: [I, F] },
    ],
    ['getPodcastCategoryView', (api) => api.getPodcastCategoryView(C, F), 'GET', `${base}/${F}/view`, null],
    ['getPodcastEpisodeView', (api) => api.getPodcastEpisodeView(C, I), 'GET', `${base}/episodes/${I}/view`, null],
    ['getPodcastFeedToken', (api) => api.getPodcastFeedToken(C), 'GET', `${base}/feed-token`, null],
    [
      'regeneratePodcastFeedToken',
      (api) => api.regeneratePodcastFeedToken(C),
      'POST',
      `${base}/feed-token/regenerate`,
      {},
    ],
  ]);

  it('reports the audio upload as whole percentages, then the answer', () => {
    const { api, backend } = setUp();
    const events: UploadEvent<unknown>[] = [];
    api.uploadPodcastAudio(C, I, file).subscribe((event) => events.push(event));
    const request = backend.expectOne(`${TEST_API_URL}${base}/episodes/${I}/upload-audio`);
    expect([...(request.request.body as FormData).keys()]).toEqual(['file']);
    request.event({ type: HttpEventType.UploadProgress, loaded: 2, total: 3 });
    request.flush({ success: true });
    expect(events).toEqual([
      { kind: 'progress', percent: 67 },
      { kind: 'done', body: { success: true } },
    ]);
  });
});

describe('media endpoints refuse ids that are not ids', () => {
  it.each<[string, (api: ApiService) => Observable<unknown>]>([
    ['a folder path trick', (api) => api.getMemberFolderFiles(C, `${F}/../../../user/account`)],
    ['a slug for an album', (api) => api.getAlbumView(C, 'holidays')],
    ['a crafted video id', (api) => api.toggleVideoLike(C, '..')],
    ['a crafted episode id', (api) => api.getPodcastEpisodeView(C, 'feed-token')],
    ['a community slug', (api) => api.getPodcastFeedToken('engines')],
  ])('fails at once and sends nothing for %s', (_name, send) => {
    const { api, backend } = setUp();
    let failure: unknown;
    send(api).subscribe({ error: (error: unknown) => (failure = error) });
    expect(failure).toBeInstanceOf(InvalidPathValueError);
    backend.verify();
  });
});
