import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { HttpClient, HttpErrorResponse, provideHttpClient, withInterceptors } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { Router, provideRouter } from '@angular/router';
import { authInterceptor } from './auth-interceptor';
import { skipAuthContext } from '../../api/skip-auth';
import { AuthService } from '../session/auth-service';
import { settings } from '../settings/settings';
import { provideApi } from './provide-api';

@Component({ template: '' })
class EmptyPage {}

const API = settings.apiUrl;
const USER = { id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b', email: 'ada@example.com' };
const UNAUTHORIZED = { status: 401, statusText: 'Unauthorized' };

let backendOfTest: HttpTestingController | undefined;

interface Outcome {
  value?: unknown;
  error?: HttpErrorResponse;
}

async function setUp({ refreshToken = 'refresh-1' as string | null, at = '/app/community/7' } = {}) {
  localStorage.clear();
  TestBed.configureTestingModule({
    providers: [
      provideHttpClient(withInterceptors([authInterceptor])),
      provideHttpClientTesting(),
      provideApi(),
      provideRouter([{ path: '**', component: EmptyPage }]),
    ],
  });
  const auth = TestBed.inject(AuthService);
  auth.saveAuthentication('access-1', 'unused', USER);
  if (refreshToken) localStorage.setItem('auth_refresh_token', refreshToken);
  else localStorage.removeItem('auth_refresh_token');
  const router = TestBed.inject(Router);
  await router.navigateByUrl(at);
  backendOfTest = TestBed.inject(HttpTestingController);
  return { auth, router, http: TestBed.inject(HttpClient), backend: backendOfTest };
}

function call(http: HttpClient, path: string, options: Parameters<HttpClient['get']>[1] = {}): Outcome {
  const outcome: Outcome = {};
  http.get(API + path, options).subscribe({
    next: (value) => (outcome.value = value),
    error: (error: HttpErrorResponse) => (outcome.error = error),
  });
  return outcome;
}

function bearer(request: TestRequest): string | null {
  return request.request.headers.get('Authorization');
}

// Lets the promise-based end of the session (logout, then navigation) run.
async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve));
}

describe('authInterceptor', () => {
  afterEach(() => {
    backendOfTest?.verify();
    backendOfTest = undefined;
    localStorage.clear();
  });

  it('renews once for three simultaneous 401s and repeats each request once with the new token', async () => {
    const { http, backend, auth } = await setUp();
    const outcomes = ['/a', '/b', '/c'].map((path) => call(http, path));
    for (const path of ['/a', '/b', '/c']) {
      const first = backend.expectOne(API + path);
      expect(bearer(first)).toBe('Bearer access-1');
      first.flush({ message: 'expired' }, UNAUTHORIZED);
    }

    const renewal = backend.expectOne(API + '/auth/refresh');
    expect(renewal.request.body).toEqual({ refreshToken: 'refresh-1' });
    expect(bearer(renewal)).toBeNull();
    renewal.flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });

    for (const path of ['/a', '/b', '/c']) {
      const repeat = backend.expectOne(API + path);
      expect(bearer(repeat)).toBe('Bearer access-2');
      repeat.flush({ success: true, path });
    }
    expect(outcomes.map((outcome) => outcome.value)).toEqual([
      { success: true, path: '/a' },
      { success: true, path: '/b' },
      { success: true, path: '/c' },
    ]);
    expect([auth.getToken(), auth.getRefreshToken()]).toEqual(['access-2', 'refresh-2']);
  });

  it.each([
    ['inside /app', '/app/community/7?tab=chat', '/login?returnUrl=%2Fapp%2Fcommunity%2F7%3Ftab%3Dchat'],
    ['on a public page', '/pricing', '/login'],
  ])(
    'on a refused renewal while %s, fails every request with its own 401 and ends the session',
    async (_case, at, landing) => {
      const { http, backend, auth, router } = await setUp({ at });
      const first = call(http, '/a');
      const second = call(http, '/b');
      backend.expectOne(API + '/a').flush({ message: 'a' }, UNAUTHORIZED);
      backend.expectOne(API + '/b').flush({ message: 'b' }, UNAUTHORIZED);
      backend.expectOne(API + '/auth/refresh').flush({ success: false, message: 'revoked' });
      await settle();

      expect([first.error?.status, first.error?.error]).toEqual([401, { message: 'a' }]);
      expect([second.error?.status, second.error?.error]).toEqual([401, { message: 'b' }]);
      expect(auth.isAuthenticated()).toBe(false);
      expect(auth.getToken()).toBeNull();
      expect(router.url).toBe(landing);
    },
  );

  it('counts an answer without a refresh token as a refusal', async () => {
    const { http, backend, auth } = await setUp();
    const outcome = call(http, '/a');
    backend.expectOne(API + '/a').flush({}, UNAUTHORIZED);
    backend.expectOne(API + '/auth/refresh').flush({ success: true, token: 'access-2' });
    await settle();
    expect(outcome.error?.status).toBe(401);
    expect(auth.isAuthenticated()).toBe(false);
  });

  it.each([
    ['the service refuses with 400', 400, false],
    ['the service refuses with 401', 401, false],
    ['the service refuses with 403', 403, false],
    ['the service is down (503)', 503, true],
    ['the connection drops', 0, true],
  ])('when renewal fails because %s, keeps the session only for outages', async (_case, status, kept) => {
    const { http, backend, auth, router } = await setUp();
    const first = call(http, '/a');
    const second = call(http, '/b');
    backend.expectOne(API + '/a').flush({}, UNAUTHORIZED);
    backend.expectOne(API + '/b').flush({ message: 'own' }, UNAUTHORIZED);
    const renewal = backend.expectOne(API + '/auth/refresh');
    if (status === 0) renewal.error(new ProgressEvent('error'));
    else renewal.flush({ message: 'renewal failed' }, { status, statusText: 'failed' });
    await settle();

    expect(first.error?.status).toBe(status);
    expect([second.error?.status, second.error?.error]).toEqual([401, { message: 'own' }]);
    expect(auth.isAuthenticated()).toBe(kept);
    expect(auth.getRefreshToken() !== null).toBe(kept);
    expect(router.url.startsWith('/login')).toBe(!kept);
  });

  it('gives a repeated request that fails with 401 again to its caller without a second renewal', async () => {
    const { http, backend, auth } = await setUp();
    const outcome = call(http, '/a');
    backend.expectOne(API + '/a').flush({}, UNAUTHORIZED);
    backend.expectOne(API + '/auth/refresh').flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
    backend.expectOne(API + '/a').flush({ message: 'still no' }, UNAUTHORIZED);
    await settle();
    backend.expectNone(API + '/auth/refresh');
    expect(outcome.error?.error).toEqual({ message: 'still no' });
    expect(auth.isAuthenticated()).toBe(true);
  });

  it('starts a new renewal for a 401 that arrives after the previous one answered', async () => {
    const { http, backend } = await setUp();
    call(http, '/a');
    backend.expectOne(API + '/a').flush({}, UNAUTHORIZED);
    backend.expectOne(API + '/auth/refresh').flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
    backend.expectOne(API + '/a').flush({ success: true });

    call(http, '/b');
    backend.expectOne(API + '/b').flush({}, UNAUTHORIZED);
    expect(backend.expectOne(API + '/auth/refresh').request.body).toEqual({ refreshToken: 'refresh-2' });
  });

  it('finishes a renewal whose first caller left, repeats the waiting request and renews again for a later 401', async () => {
    const { http, backend, auth } = await setUp();
    // The first caller is a guard that a later navigation abandons while the renewal is out.
    const abandoned = http.get(API + '/a').subscribe();
    const waiting = call(http, '/b');
    backend.expectOne(API + '/a').flush({}, UNAUTHORIZED);
    backend.expectOne(API + '/b').flush({}, UNAUTHORIZED);
    const renewal = backend.expectOne(API + '/auth/refresh');
    abandoned.unsubscribe();

    expect(renewal.cancelled).toBe(false);
    renewal.flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
    const repeat = backend.expectOne(API + '/b');
    expect(bearer(repeat)).toBe('Bearer access-2');
    repeat.flush({ success: true });
    expect(waiting.value).toEqual({ success: true });
    expect([auth.getToken(), auth.getRefreshToken()]).toEqual(['access-2', 'refresh-2']);

    const later = call(http, '/c');
    backend.expectOne(API + '/c').flush({}, UNAUTHORIZED);
    const second = backend.expectOne(API + '/auth/refresh');
    expect(second.request.body).toEqual({ refreshToken: 'refresh-2' });
    second.flush({ success: true, token: 'access-3', refreshToken: 'refresh-3' });
    backend.expectOne(API + '/c').flush({ success: true });
    expect(later.value).toEqual({ success: true });
  });

  it('drops a renewed pair that arrives after the session ended', async () => {
    const { http, backend, auth } = await setUp();
    const outcome = call(http, '/a');
    backend.expectOne(API + '/a').flush({}, UNAUTHORIZED);
    const renewal = backend.expectOne(API + '/auth/refresh');
    await auth.logout();
    renewal.flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
    await settle();
    expect([auth.getToken(), auth.getRefreshToken()]).toEqual([null, null]);
    expect(outcome.error?.status).toBe(401);
  });

  it('signs out at once, without a renewal, when no refresh token is stored', async () => {
    const { http, backend, auth, router } = await setUp({ refreshToken: null });
    const outcome = call(http, '/community/mine');
    backend.expectOne(API + '/community/mine').flush({}, UNAUTHORIZED);
    await settle();
    backend.expectNone(API + '/auth/refresh');
    expect(outcome.error?.status).toBe(401);
    expect(auth.isAuthenticated()).toBe(false);
    expect(router.url).toBe('/login?returnUrl=%2Fapp%2Fcommunity%2F7');
  });

  it.each([
    ['/feed?page=1'],
    ['/feed/featured'],
    ['/community/3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b/posts/feed'],
    ['/community/3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b/podcast-library/feed-token'],
    ['/community/slug/my-club/home'],
    ['/auth/logout'],
  ])('lets a 401 from %s simply fail, without renewal or sign-out', async (path) => {
    const { http, backend, auth } = await setUp();
    const outcome = call(http, path);
    const request = backend.expectOne((r) => r.url.split('?')[0] === API + path.split('?')[0]);
    expect(bearer(request)).toBe('Bearer access-1');
    request.flush({}, UNAUTHORIZED);
    await settle();
    backend.expectNone(API + '/auth/refresh');
    expect(outcome.error?.status).toBe(401);
    expect(auth.isAuthenticated()).toBe(true);
  });

  it('does not let user data in a path or query make a call tolerant', async () => {
    const { http, backend } = await setUp();
    call(http, '/user/feed/profile?next=/auth/login');
    const request = backend.expectOne((r) => r.url.split('?')[0] === API + '/user/feed/profile');
    expect(bearer(request)).toBe('Bearer access-1');
    request.flush({}, UNAUTHORIZED);
    backend.expectOne(API + '/auth/refresh');
  });

  it.each(['/auth/login', '/auth/register', '/auth/refresh', '/auth/forgot-password', '/auth/reset-password'])(
    'never sends the bearer token with %s and leaves its 401 alone',
    async (path) => {
      const { http, backend, auth } = await setUp();
      const outcome = call(http, path);
      const request = backend.expectOne(API + path);
      expect(bearer(request)).toBeNull();
      request.flush({}, UNAUTHORIZED);
      await settle();
      expect(outcome.error?.status).toBe(401);
      expect(auth.isAuthenticated()).toBe(true);
    },
  );

  it('sends no token with a skip-auth request and leaves its 401 alone', async () => {
    const { http, backend, auth } = await setUp();
    const outcome = call(http, '/community/resolve-domain', { context: skipAuthContext() });
    const request = backend.expectOne(API + '/community/resolve-domain');
    expect(bearer(request)).toBeNull();
    request.flush({}, UNAUTHORIZED);
    await settle();
    expect(outcome.error?.status).toBe(401);
    expect(auth.isAuthenticated()).toBe(true);
  });

  it('carries the token on the other account calls', async () => {
    const { http, backend } = await setUp();
    call(http, '/auth/verify-email');
    expect(bearer(backend.expectOne(API + '/auth/verify-email'))).toBe('Bearer access-1');
  });
});
