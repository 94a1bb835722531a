import { TestBed } from '@angular/core/testing';
import { AuthService } from './auth-service';
import { User } from '../../api/records/account';
import { ERROR_REPORTER, ErrorReporter } from '../error-reporting/error-reporter';

const ADA: User = {
  id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b',
  email: 'ada@example.com',
  firstName: 'ada',
  lastName: 'lovelace',
};

function setUp(stored: Record<string, string> = {}) {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  const reporter = { setUser: vi.fn(), report: vi.fn() };
  TestBed.configureTestingModule({
    providers: [{ provide: ERROR_REPORTER, useValue: reporter as unknown as ErrorReporter }],
  });
  return { auth: TestBed.inject(AuthService), reporter };
}

describe('AuthService', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['not JSON', '{"id": "x", '],
    ['JSON but not a record', '"just text"'],
    ['an array', '[1, 2]'],
    ['a record without id and email', '{"firstName": "Ada"}'],
  ])('treats a corrupted "current_user" (%s) as signed out and keeps the tokens', (_case, value) => {
    const { auth } = setUp({ current_user: value, auth_token: 'access', auth_refresh_token: 'refresh' });
    expect(auth.user()).toBeNull();
    expect(auth.isAuthenticated()).toBe(false);
    expect(auth.userInitials()).toBe('?');
    expect(auth.getToken()).toBe('access');
    expect(auth.getRefreshToken()).toBe('refresh');
  });

  it('restores a stored user, which counts as signed in even without tokens', () => {
    const { auth, reporter } = setUp({ current_user: JSON.stringify(ADA) });
    auth.reloadUser();
    expect(auth.isAuthenticated()).toBe(true);
    expect(reporter.setUser).toHaveBeenCalledWith(ADA);
  });

  it.each<[string, Partial<User> | null, string, string]>([
    ['both names', { firstName: 'ada', lastName: 'lovelace' }, 'AL', '#5865f2'],
    ['no names', { firstName: null, lastName: undefined }, 'A', '#5865f2'],
    ['an empty colour', { profileColor: '' }, 'AL', '#5865f2'],
    ['an own colour', { profileColor: '#ff0000' }, 'AL', '#ff0000'],
  ])('derives initials and colour for a user with %s', (_case, patch, initials, colour) => {
    const { auth } = setUp();
    auth.saveAuthentication('a', 'r', { ...ADA, ...patch });
    expect(auth.userInitials()).toBe(initials);
    expect(auth.userProfileColor()).toBe(colour);
  });

  it('stores a session in order and tags reports with the user', () => {
    const { auth, reporter } = setUp();
    const writes: string[] = [];
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string) {
      writes.push(key);
    });
    auth.saveAuthentication('access', 'refresh', { ...ADA, masterAccess: true });
    setItem.mockRestore();
    expect(writes).toEqual(['auth_token', 'auth_refresh_token', 'current_user']);
    expect(auth.isMasterAdmin()).toBe(true);
    expect(reporter.setUser).toHaveBeenLastCalledWith(expect.objectContaining({ id: ADA.id, email: ADA.email }));
  });

  it('logs out only after every clean-up has run, in order, with the token still stored', async () => {
    const { auth, reporter } = setUp();
    auth.saveAuthentication('access', 'refresh', ADA);
    const seen: string[] = [];
    let releaseFirst!: () => void;
    auth.registerLogoutCleanup(
      (token) =>
        new Promise<void>((resolve) => {
          seen.push(`first:${token}:${localStorage.getItem('auth_token')}`);
          releaseFirst = resolve;
        }),
    );
    auth.registerLogoutCleanup(() => {
      seen.push(`second:signed-in=${auth.isAuthenticated()}`);
      throw new Error('clean-up broke');
    });
    auth.registerLogoutCleanup(async () => {
      seen.push('third');
    });

    const done = auth.logout();
    await Promise.resolve();
    expect(seen).toEqual(['first:access:access']);
    expect(auth.isAuthenticated()).toBe(true);

    releaseFirst();
    await done;
    expect(seen).toEqual(['first:access:access', 'second:signed-in=true', 'third']);
    expect(auth.user()).toBeNull();
    expect(['auth_token', 'auth_refresh_token', 'current_user'].map((key) => localStorage.getItem(key))).toEqual([
      null,
      null,
      null,
    ]);
    expect(reporter.setUser).toHaveBeenLastCalledWith(null);
  });

  it('passes the empty string to clean-ups when no token is stored', async () => {
    const { auth } = setUp();
    const cleanup = vi.fn();
    auth.registerLogoutCleanup(cleanup);
    await auth.logout();
    expect(cleanup).toHaveBeenCalledWith('');
  });

  it('unregisters every registration of the same callback', async () => {
    const { auth } = setUp();
    const twice = vi.fn();
    const other = vi.fn();
    auth.registerLogoutCleanup(twice);
    auth.registerLogoutCleanup(other);
    auth.registerLogoutCleanup(twice);
    auth.unregisterLogoutCleanup(twice);
    await auth.logout();
    expect(twice).not.toHaveBeenCalled();
    expect(other).toHaveBeenCalledOnce();
  });
});
