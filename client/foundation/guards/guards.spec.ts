import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Router, provideRouter } from '@angular/router';
import { authGuard } from './auth-guard';
import { guestGuard } from './guest-guard';
import { masterAdminGuard } from './master-admin-guard';
import { communityAdminGuard } from './community-admin-guard';
import { customDomainGuard } from './custom-domain-guard';
import { AuthService } from '../session/auth-service';
import { PLATFORM } from '../platform/platform-token';
import { Platform } from '../platform/platform';
import { CustomDomainService } from '../custom-domain/custom-domain-service';
import { settings } from '../settings/settings';
import { provideApi } from '../http/provide-api';

@Component({ template: '' })
class EmptyPage {}

const USER = { id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b', email: 'ada@example.com' };

interface Options {
  signedIn?: boolean;
  operator?: boolean;
  platform?: Platform;
  domain?: Partial<Record<'isCustomDomain' | 'loading' | 'domainNotFound', boolean>> & { slug?: string };
}

function setUp({ signedIn = false, operator = false, platform = 'desktop', domain = {} }: Options = {}) {
  localStorage.clear();
  const fakeDomain = {
    isCustomDomain: signal(domain.isCustomDomain ?? false),
    loading: signal(domain.loading ?? false),
    domainNotFound: signal(domain.domainNotFound ?? false),
    resolvedSlug: signal(domain.slug ?? null),
  };
  TestBed.configureTestingModule({
    providers: [
      provideHttpClient(),
      provideHttpClientTesting(),
      provideApi(),
      { provide: PLATFORM, useValue: platform },
      { provide: CustomDomainService, useValue: fakeDomain },
      provideRouter([
        { path: '', pathMatch: 'full', canActivate: [customDomainGuard, guestGuard], component: EmptyPage },
        { path: 'login', canActivate: [guestGuard], component: EmptyPage },
        {
          path: 'app',
          canActivate: [authGuard],
          children: [
            { path: 'admin/create-community', component: EmptyPage },
            { path: 'admin/dashboard', canActivate: [communityAdminGuard], component: EmptyPage },
            { path: '**', component: EmptyPage },
          ],
        },
        { path: 'master-admin', canActivate: [authGuard, masterAdminGuard], component: EmptyPage },
        { path: '**', component: EmptyPage },
      ]),
    ],
  });
  if (signedIn) TestBed.inject(AuthService).saveAuthentication('a', 'r', { ...USER, masterAccess: operator });
  return { router: TestBed.inject(Router), backend: TestBed.inject(HttpTestingController) };
}

async function open(router: Router, url: string): Promise<string> {
  await router.navigateByUrl(url);
  return router.url;
}

describe('route guards', () => {
  afterEach(() => localStorage.clear());

  it.each<[string, Options, string, string]>([
    ['desktop visitor on "/"', { platform: 'desktop' }, '/', '/login'],
    ['browser visitor on "/"', { platform: 'browser' }, '/', '/'],
    ['mobile visitor before onboarding on "/"', { platform: 'mobile' }, '/', '/onboarding'],
    ['signed-in user on "/"', { signedIn: true }, '/', '/app'],
    ['signed-in user on "/login"', { signedIn: true }, '/login', '/app'],
    ['visitor on "/login"', {}, '/login', '/login'],
    ['visitor on "/app/profile"', {}, '/app/profile', '/login?returnUrl=%2Fapp%2Fprofile'],
    ['visitor on "/master-admin" in the desktop host', {}, '/master-admin', '/login'],
    ['visitor on "/master-admin" in a browser', { platform: 'browser' }, '/master-admin', '/'],
    ['signed-in non-operator on "/master-admin"', { signedIn: true }, '/master-admin', '/app'],
    ['operator on "/master-admin"', { signedIn: true, operator: true }, '/master-admin', '/master-admin'],
    [
      'user who administers nothing on create-community',
      { signedIn: true },
      '/app/admin/create-community',
      '/app/admin/create-community',
    ],
  ])('%s ends on the expected page', async (_case, options, url, landing) => {
    const { router } = setUp(options);
    expect(await open(router, url)).toBe(landing);
  });

  it('sends an onboarded mobile visitor on "/" to sign-in', async () => {
    const { router } = setUp({ platform: 'mobile' });
    localStorage.setItem('onboarding_completed', 'true');
    expect(await open(router, '/')).toBe('/login');
  });

  it.each<[string, object, number | null, string]>([
    [
      'administers a community',
      { success: true, communities: [{ id: 'x', name: 'A', userRole: 2 }] },
      null,
      '/app/admin/dashboard',
    ],
    [
      'owns a community',
      { success: true, communities: [{ id: 'x', name: 'A', userRole: 3 }] },
      null,
      '/app/admin/dashboard',
    ],
    [
      'is only a member',
      {
        success: true,
        communities: [
          { id: 'x', name: 'A' },
          { id: 'y', name: 'B', userRole: 1 },
        ],
      },
      null,
      '/app',
    ],
    [
      'gets an unsuccessful answer',
      { success: false, communities: [{ id: 'x', name: 'A', userRole: 3 }] },
      null,
      '/app',
    ],
    ['gets a failed request', { message: 'down' }, 500, '/app'],
  ])('communityAdminGuard: a user who %s', async (_case, answer, status, landing) => {
    const { router, backend } = setUp({ signedIn: true });
    const navigation = open(router, '/app/admin/dashboard');
    await new Promise((resolve) => setTimeout(resolve));
    await vi.dynamicImportSettled();
    const request = backend.expectOne(`${settings.apiUrl}/community/mine`);
    if (status) request.flush(answer, { status, statusText: 'error' });
    else request.flush(answer);
    expect(await navigation).toBe(landing);
  });

  it.each<[string, Options['domain'], string]>([
    ['resolved to a community', { isCustomDomain: true, slug: 'my-club' }, '/'],
    ['still resolving', { isCustomDomain: true, loading: true }, '/'],
    ['unknown to the service', { isCustomDomain: true, domainNotFound: true }, '/domain-not-found'],
  ])('customDomainGuard: a custom domain %s', async (_case, domain, landing) => {
    const { router } = setUp({ platform: 'browser', domain });
    const routed: string[] = [];
    router.events.subscribe((event) => {
      if ('urlAfterRedirects' in event) routed.push(event.urlAfterRedirects as string);
    });
    const url = await open(router, '/');
    if (domain?.slug) {
      // The community page is shown while the address stays the domain's own.
      expect(routed).toContain('/c/my-club');
    }
    expect(url).toBe(domain?.slug ? '/c/my-club' : landing);
  });
});
