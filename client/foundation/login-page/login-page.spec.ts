import { PageHarness } from '../testing/page-harness';
import { LoginPage } from './login-page';
import { settings } from '../settings/settings';

const USER = { id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b', email: 'ada@example.com' };
const SESSION = { success: true, token: 'access', refreshToken: 'refresh', user: USER };

async function signIn(url: string, answer: object, status = 200) {
  const page = await PageHarness.open(LoginPage, url);
  page.fill('email', 'ada@example.com').fill('password', 'correct horse');
  await page.submit();
  const request = page.backend.expectOne(`${settings.apiUrl}/auth/login`);
  request.flush(answer, { status, statusText: status === 200 ? 'OK' : 'Bad Request' });
  await page.settle();
  return { page, body: request.request.body as object };
}

describe('LoginPage', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['/app/community/7?tab=chat', '/app/community/7?tab=chat'],
    ['//evil.example/app', '/app'],
    ['/app/https://evil.example', '/app'],
    ['/app\\evil', '/app'],
    ['/login', '/app'],
  ])('after signing in with returnUrl %j lands on %s', async (returnUrl, landing) => {
    const { page } = await signIn(`/login?returnUrl=${encodeURIComponent(returnUrl)}`, SESSION);
    expect(page.router.url).toBe(landing);
    expect(localStorage.getItem('auth_token')).toBe('access');
  });

  it('treats an answer without a refresh token as a failure and stores nothing', async () => {
    const { page } = await signIn('/login', { ...SESSION, refreshToken: null, message: '' });
    expect(page.text('[role="alert"]')).toBe('Login failed');
    expect(localStorage.getItem('auth_token')).toBeNull();
    expect(page.router.url).toBe('/login');
  });

  it.each([
    [{ message: 'Invalid email or password' }, 'Invalid email or password'],
    [{}, 'An error occurred during login'],
  ])('shows the error body %j as %j', async (body, shown) => {
    const { page } = await signIn('/login', body, 400);
    expect(page.text('[role="alert"]')).toBe(shown);
    // The service does not say which field is wrong, so none is marked.
    expect(page.element.querySelector('[aria-invalid]')).toBeNull();
  });

  it.each([
    ['', 'secret', 'Please fill in all fields'],
    ['ada @example.com', 'secret', 'Please enter a valid email address'],
    ['ada@example', 'secret', 'Please enter a valid email address'],
  ])('refuses e-mail %j without sending', async (email, password, message) => {
    const page = await PageHarness.open(LoginPage, '/login');
    page.fill('email', email).fill('password', password);
    await page.submit();
    expect(page.text('[role="alert"]')).toBe(message);
    page.backend.verify();
  });

  it('names the community the visitor came to join and sends its slug', async () => {
    const page = await PageHarness.open(LoginPage, '/login?community=my-club');
    await vi.dynamicImportSettled();
    const lookup = page.backend.expectOne(`${settings.apiUrl}/community/slug/my-club/home`);
    expect(lookup.request.headers.has('Authorization')).toBe(false);
    lookup.flush({ success: true, community: { id: 'c', name: 'My Club' } });
    await page.settle();
    expect(page.text('.auth-community')).toBe('Log in to join My Club');
    page.fill('email', 'ada@example.com').fill('password', 'pw');
    await page.submit();
    expect(page.backend.expectOne(`${settings.apiUrl}/auth/login`).request.body).toEqual({
      email: 'ada@example.com',
      password: 'pw',
      communitySlug: 'my-club',
    });
  });

  it('carries the community and the return address over to registration', async () => {
    const page = await PageHarness.open(LoginPage, '/login?community=my-club&returnUrl=%2Fapp%2Fx');
    page.backend.expectOne(`${settings.apiUrl}/community/slug/my-club/home`).flush({ success: false });
    await page.settle();
    const register = page.element.querySelector<HTMLAnchorElement>('.auth-links a')!;
    expect(register.getAttribute('href')).toBe('/register?community=my-club&returnUrl=%2Fapp%2Fx');
    expect(page.element.querySelector('.auth-community')).toBeNull();
  });
});
