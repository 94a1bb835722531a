import { TestBed } from '@angular/core/testing';
import { HttpContext, provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Observable } from 'rxjs';
import { ApiService } from './api-service';
import { InvalidPathValueError } from './api-path';
import { SKIP_AUTH } from './skip-auth';
import { TEST_API_URL, provideTestApi } from './testing/test-api';

const C = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const P = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';

function setUp() {
  TestBed.configureTestingModule({ providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi()] });
  return { api: TestBed.inject(ApiService), backend: TestBed.inject(HttpTestingController) };
}

describe('ApiService', () => {
  it.each<[string, (api: ApiService) => Observable<unknown>, string, string, unknown]>([
    [
      'getMembers without filters',
      (api) => api.getMembers(C, { search: '', page: 1, pageSize: 10 }),
      'GET',
      `/community/${C}/members?page=1&pageSize=10`,
      null,
    ],
    ['browseCommunities without a category', (api) => api.browseCommunities(), 'GET', '/community/browse', null],
    ['joinCommunity without a code', (api) => api.joinCommunity(C), 'POST', `/community/${C}/join`, {}],
    [
      'joinCommunity with a code',
      (api) => api.joinCommunity(C, 'friend of ada'),
      'POST',
      `/community/${C}/join?ref_code=friend%20of%20ada`,
      {},
    ],
    [
      'getPostComments with defaults',
      (api) => api.getPostComments(C, P),
      'GET',
      `/community/${C}/posts/${P}/comments?page=1&pageSize=5`,
      null,
    ],
    [
      'togglePostReaction with the default key',
      (api) => api.togglePostReaction(C, P),
      'POST',
      `/community/${C}/posts/${P}/like`,
      { emoji: 'ThumbsUp' },
    ],
    ['getFeed with defaults', (api) => api.getFeed(), 'GET', '/feed?page=1&pageSize=20', null],
    [
      'getPostViewBySlug with crafted slugs',
      (api) => api.getPostViewBySlug('../auth', 'a?b#c'),
      'GET',
      '/community/by-slug/..%2Fauth/posts/a%3Fb%23c/view',
      null,
    ],
    [
      'getCommunityHomeBySlug',
      (api) => api.getCommunityHomeBySlug('my club'),
      'GET',
      '/community/slug/my%20club/home',
      null,
    ],
    ['deleteComment', (api) => api.deleteComment(C, P), 'DELETE', `/community/${C}/comments/${P}`, null],
  ])('%s', (_case, send, method, path, body) => {
    const { api, backend } = setUp();
    send(api).subscribe();
    const request = backend.expectOne((r) => r.urlWithParams === TEST_API_URL + path);
    expect(request.request.method).toBe(method);
    expect(request.request.body).toEqual(body);
    backend.verify();
  });

  it.each<[string, (api: ApiService) => Observable<unknown>]>([
    ['a slug where a community id belongs', (api) => api.getCommunityHome('my-club')],
    ['a path trick in a post id', (api) => api.getPostView(C, `${P}/../../auth/logout`)],
    ['an empty member id', (api) => api.removeMember(C, '')],
  ])('fails at once and sends nothing for %s', (_case, send) => {
    const { api, backend } = setUp();
    let failure: unknown;
    send(api).subscribe({ error: (error: unknown) => (failure = error) });
    expect(failure).toBeInstanceOf(InvalidPathValueError);
    backend.verify();
  });

  it('marks the visitor requests to go without a session', () => {
    const { api, backend } = setUp();
    const flag = (context: HttpContext) => context.get(SKIP_AUTH);
    api.getCommunityHomeBySlugPublic('club').subscribe();
    api.getPublicLinkTree('club').subscribe();
    api.resolveDomain('club.example').subscribe();
    api.getCommunityHomeBySlug('club').subscribe();
    const [publicHome, signedInHome] = backend.match((r) => r.url.endsWith('/community/slug/club/home'));
    expect([flag(publicHome!.request.context), flag(signedInHome!.request.context)]).toEqual([true, false]);
    expect(flag(backend.expectOne((r) => r.url.endsWith('/linktree/club')).request.context)).toBe(true);
    expect(flag(backend.expectOne((r) => r.url.endsWith('/resolve-domain')).request.context)).toBe(true);
  });

  it('uploads a file as the single part "file"', () => {
    const { api, backend } = setUp();
    const file = new Blob(['png'], { type: 'image/png' });
    api.uploadCommunityIcon(C, file).subscribe();
    const body = backend.expectOne(`${TEST_API_URL}/community/${C}/icon`).request.body as FormData;
    expect([...body.keys()]).toEqual(['file']);
  });
});
