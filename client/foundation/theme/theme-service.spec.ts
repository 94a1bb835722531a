import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { ThemeService } from './theme-service';
import { AuthService } from '../session/auth-service';
import { User } from '../../api/records/account';
import { settings } from '../settings/settings';
import { provideApi } from '../http/provide-api';

const USER: User = { id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b', email: 'ada@example.com', firstName: 'Ada' };
const shown = () => document.documentElement.getAttribute('data-theme') ?? 'dark';

function setUp(user: User | null, communityDefault?: string) {
  localStorage.clear();
  if (communityDefault) localStorage.setItem('__cvh_cd_theme', communityDefault);
  TestBed.configureTestingModule({ providers: [provideHttpClient(), provideHttpClientTesting(), provideApi()] });
  const auth = TestBed.inject(AuthService);
  if (user) auth.saveAuthentication('a', 'r', user);
  const theme = TestBed.inject(ThemeService);
  theme.init();
  return { theme, auth, backend: TestBed.inject(HttpTestingController) };
}

describe('ThemeService', () => {
  afterEach(() => {
    localStorage.clear();
    document.documentElement.removeAttribute('data-theme');
  });

  it.each<[string, User | null, string | undefined, string]>([
    ['a user who prefers light', { ...USER, themePreference: 'light' }, undefined, 'light'],
    ['a user whose preference is "Light"', { ...USER, themePreference: 'Light' }, 'light', 'dark'],
    ['a visitor on a light community domain', null, 'light', 'light'],
    ['a visitor with a corrupted stored default', null, 'sepia', 'dark'],
  ])('starts %s in the right theme', (_case, user, communityDefault, expected) => {
    setUp(user, communityDefault);
    expect(shown()).toBe(expected);
  });

  it('follows the user at sign-in and sign-out', async () => {
    const { auth } = setUp(null, 'light');
    auth.saveAuthentication('a', 'r', { ...USER, themePreference: 'dark' });
    TestBed.tick();
    expect(shown()).toBe('dark');
    await auth.logout();
    TestBed.tick();
    expect(shown()).toBe('light');
  });

  it('saves a toggled theme and keeps the user the service answers with', async () => {
    const { theme, auth, backend } = setUp({ ...USER, lastName: null });
    theme.toggleTheme();
    expect(shown()).toBe('light');
    await vi.dynamicImportSettled();
    const save = backend.expectOne(`${settings.apiUrl}/user/profile`);
    expect(save.request.body).toEqual({ themePreference: 'light' });
    save.flush({ success: true, user: { ...USER, themePreference: 'light' } });
    TestBed.tick();
    expect(auth.user()?.themePreference).toBe('light');
    expect(shown()).toBe('light');
  });

  it.each([
    [
      'the service refuses the save',
      (save: ReturnType<HttpTestingController['expectOne']>) => save.flush({ success: false }),
    ],
    [
      'the save fails',
      (save: ReturnType<HttpTestingController['expectOne']>) => save.error(new ProgressEvent('error')),
    ],
  ])('flips back when %s', async (_case, answer) => {
    const { theme, backend } = setUp(USER);
    theme.toggleTheme();
    expect(shown()).toBe('light');
    await vi.dynamicImportSettled();
    answer(backend.expectOne(`${settings.apiUrl}/user/profile`));
    expect(shown()).toBe('dark');
  });

  it('applies a community default at once only for visitors', () => {
    const { theme } = setUp(null);
    theme.setCommunityDefault('light');
    expect([shown(), localStorage.getItem('__cvh_cd_theme')]).toEqual(['light', 'light']);
    theme.setCommunityDefault(null);
    expect([shown(), localStorage.getItem('__cvh_cd_theme')]).toEqual(['dark', null]);
  });
});
