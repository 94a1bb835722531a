import { DOCUMENT } from '@angular/common';
import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { CUSTOM_DOMAIN_CACHE_MS, CUSTOM_DOMAIN_KEY, CustomDomainService } from './custom-domain-service';
import { isKnownHost } from './known-hosts';
import { ThemeService } from '../theme/theme-service';
import { settings } from '../settings/settings';
import { provideApi } from '../http/provide-api';

const HOST = 'learn.example.org';
const NOW = 1_800_000_000_000;
const ENTRY = { host: HOST, slug: 'my-club', communityId: 'c-1', defaultTheme: 'light' };

function setUp(cookie = '') {
  localStorage.clear();
  const page = {
    cookie,
    documentElement: document.documentElement,
    defaultView: { location: { hostname: HOST } },
  };
  const theme = { setCommunityDefault: vi.fn() };
  TestBed.configureTestingModule({
    providers: [
      provideHttpClient(),
      provideHttpClientTesting(),
      provideApi(),
      { provide: DOCUMENT, useValue: page },
      { provide: ThemeService, useValue: theme },
    ],
  });
  return {
    service: TestBed.inject(CustomDomainService),
    backend: TestBed.inject(HttpTestingController),
    theme,
    page,
  };
}

describe('isKnownHost', () => {
  it.each([
    ['localhost', true],
    ['cloverhub.com', true],
    ['www.cloverhub.com', true],
    ['app.cloverhub.com', true],
    ['api.cloverhub.com', true],
    ['club.cloverhub.com', true],
    ['cloverhub.com.evil.example', false],
    ['notcloverhub.com', false],
    [HOST, false],
  ])('%s → %s', (host, known) => {
    expect(isKnownHost(host, 'cloverhub.com')).toBe(known);
  });
});

describe('CustomDomainService.detect', () => {
  afterEach(() => localStorage.clear());

  it('uses a cache entry one millisecond short of a day old', async () => {
    const { service, backend, theme } = setUp();
    localStorage.setItem(CUSTOM_DOMAIN_KEY, JSON.stringify({ ...ENTRY, ts: NOW - CUSTOM_DOMAIN_CACHE_MS + 1 }));
    await service.detect(() => NOW);
    backend.expectNone(() => true);
    expect([service.isCustomDomain(), service.resolvedSlug(), service.resolvedCommunityId()]).toEqual([
      true,
      'my-club',
      'c-1',
    ]);
    expect(theme.setCommunityDefault).toHaveBeenCalledWith('light');
    expect(service.loading()).toBe(false);
  });

  it.each([
    ['exactly a day old', { ...ENTRY, ts: NOW - CUSTOM_DOMAIN_CACHE_MS }],
    ['a day and a millisecond old', { ...ENTRY, ts: NOW - CUSTOM_DOMAIN_CACHE_MS - 1 }],
    ['for another host', { ...ENTRY, host: 'other.example', ts: NOW }],
    ['without a time stamp', { ...ENTRY }],
  ])('discards a cache entry %s and asks the service', async (_case, entry) => {
    const { service, backend } = setUp();
    localStorage.setItem(CUSTOM_DOMAIN_KEY, JSON.stringify(entry));
    const detection = service.detect(() => NOW);
    await vi.dynamicImportSettled();
    expect(localStorage.getItem(CUSTOM_DOMAIN_KEY)).toBeNull();
    const request = backend.expectOne((r) => r.url === `${settings.apiUrl}/community/resolve-domain`);
    expect(request.request.params.get('domain')).toBe(HOST);
    expect(request.request.headers.has('Authorization')).toBe(false);
    request.flush({ success: true, slug: 'fresh', communityId: 'c-2' });
    await detection;
    expect(service.resolvedSlug()).toBe('fresh');
    expect(JSON.parse(localStorage.getItem(CUSTOM_DOMAIN_KEY)!)).toEqual({
      host: HOST,
      slug: 'fresh',
      communityId: 'c-2',
      defaultTheme: null,
      ts: NOW,
    });
  });

  it('takes the hand-off cookie once, stores it and deletes it', async () => {
    const { service, backend, page } = setUp(
      `other=1; ${CUSTOM_DOMAIN_KEY}=${encodeURIComponent(JSON.stringify(ENTRY))}`,
    );
    await service.detect(() => NOW);
    backend.expectNone(() => true);
    expect(service.resolvedSlug()).toBe('my-club');
    expect(JSON.parse(localStorage.getItem(CUSTOM_DOMAIN_KEY)!)).toMatchObject({ slug: 'my-club', ts: NOW });
    expect(page.cookie).toBe(`${CUSTOM_DOMAIN_KEY}=; max-age=0; path=/`);
  });

  it.each([
    ['an unsuccessful answer', { success: false }, 200],
    ['an answer without a slug', { success: true }, 200],
    ['a failed request', { message: 'down' }, 503],
  ])('marks the domain not found after %s', async (_case, answer, status) => {
    const { service, backend } = setUp();
    const detection = service.detect(() => NOW);
    await vi.dynamicImportSettled();
    backend
      .expectOne((r) => r.url.endsWith('/community/resolve-domain'))
      .flush(answer, { status, statusText: status === 200 ? 'OK' : 'Unavailable' });
    await detection;
    expect([service.domainNotFound(), service.loading(), service.resolvedSlug()]).toEqual([true, false, null]);
  });
});
