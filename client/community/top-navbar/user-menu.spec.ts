import { TestBed } from '@angular/core/testing';
import { User } from '../../api/records/account';
import { AuthService } from '../../foundation/session/auth-service';
import { ThemeService } from '../../foundation/theme/theme-service';
import { PageHarness } from '../../foundation/testing/page-harness';
import { settings } from '../../foundation/settings/settings';
import { UserMenu } from './user-menu';

const ID = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const LOGOUT = `${settings.apiUrl}/auth/logout`;

async function openMenu(fields: Partial<User> = {}) {
  const user: User = { id: ID, email: 'ada@example.com', ...fields };
  localStorage.setItem('auth_token', 'access');
  localStorage.setItem('auth_refresh_token', 'refresh');
  localStorage.setItem('current_user', JSON.stringify(user));
  const page = await PageHarness.open(UserMenu, '/app/explore');
  TestBed.inject(ThemeService).init();
  const trigger = page.element.querySelector<HTMLButtonElement>('.user-button')!;
  trigger.click();
  await page.settle();
  const item = (text: string) =>
    [...page.element.querySelectorAll<HTMLElement>('[role="menuitem"]')].find((i) => i.textContent?.trim() === text)!;
  return { page, trigger, item, auth: TestBed.inject(AuthService) };
}

describe('UserMenu', () => {
  afterEach(() => {
    localStorage.clear();
    document.documentElement.removeAttribute('data-theme');
  });

  it.each<[string, Partial<User>, string]>([
    ['the display name', { displayName: 'Countess', firstName: 'Ada', lastName: 'Lovelace' }, 'Countess'],
    ['both names', { displayName: '  ', firstName: 'Ada', lastName: 'Lovelace' }, 'Ada Lovelace'],
    ['the one name there is', { lastName: 'Lovelace' }, 'Lovelace'],
    ['the e-mail address', { firstName: '', lastName: null }, 'ada@example.com'],
  ])('names the user by %s', async (_case, fields, name) => {
    const { page, trigger } = await openMenu(fields);
    expect(trigger.querySelector('.name')?.textContent).toBe(name);
    expect(page.text('.who-name')).toBe(name);
    expect(page.text('.who-email')).toBe('ada@example.com');
    expect(page.text('.status')).toBe('Online');
  });

  it.each<[string, Partial<User>, string]>([
    ['by username', { username: 'ada_l' }, '/u/ada_l'],
    ['by id without a username', {}, `/user/${ID}`],
  ])('lists the account pages, the profile %s', async (_case, fields, profile) => {
    const { page } = await openMenu(fields);
    const items = [...page.element.querySelectorAll<HTMLElement>('[role="menuitem"]')];
    expect(items.map((i) => [i.textContent?.trim(), i.getAttribute('href')])).toEqual([
      ['My Profile', profile],
      ['Edit Profile', '/app/profile'],
      ['Subscriptions & Purchases', '/app/memberships'],
      ['Certificates', '/app/certificates'],
      ['Light Mode', null],
      ['Sign Out', null],
    ]);
  });

  it('offers the other theme and switches to it', async () => {
    const { page, item } = await openMenu({ themePreference: 'light' });
    expect(item('Dark Mode')).toBeDefined();
    item('Dark Mode').click();
    await page.settle();
    expect(document.documentElement.hasAttribute('data-theme')).toBe(false);
    expect(item('Light Mode')).toBeDefined();
  });

  it('shows the profile image, else the initials on the profile colour', async () => {
    const withImage = await openMenu({ profileImageUrl: 'https://cdn.example/ada.png' });
    expect(withImage.trigger.querySelector('img')?.getAttribute('src')).toBe('https://cdn.example/ada.png');
    TestBed.resetTestingModule();
    const { trigger } = await openMenu({ firstName: 'Ada', lastName: 'Lovelace', profileColor: '#102030' });
    const avatar = trigger.querySelector<HTMLElement>('.avatar')!;
    expect([avatar.textContent?.trim(), avatar.style.background]).toEqual(['AL', 'rgb(16, 32, 48)']);
    expect(trigger.querySelector('.online')).not.toBeNull();
  });

  it.each([
    ['answers', (request: { flush: (body: object) => void }) => request.flush({ success: true })],
    [
      'fails',
      (request: { flush: (body: object, opts: object) => void }) =>
        request.flush({}, { status: 500, statusText: 'Server Error' }),
    ],
  ])('signs out on the service, then locally, then goes home, when the service %s', async (_case, answer) => {
    const { page, item, auth } = await openMenu();
    let finishLocal!: () => void;
    const local = vi.spyOn(auth, 'logout').mockReturnValue(new Promise<void>((done) => (finishLocal = done)));
    item('Sign Out').click();
    item('Sign Out').click();
    await page.settle();
    const request = page.backend.expectOne(LOGOUT);
    expect(request.request.body).toEqual({ refreshToken: 'refresh' });
    expect(local).not.toHaveBeenCalled();

    answer(request);
    await page.settle();
    expect(local).toHaveBeenCalledTimes(1);
    expect(page.router.url).toBe('/app/explore');

    finishLocal();
    await vi.waitFor(() => expect(page.router.url).toBe('/'));
    page.backend.verify();
  });

  it('signs out locally at once without a refresh token', async () => {
    const { page, item, auth } = await openMenu();
    localStorage.removeItem('auth_refresh_token');
    const local = vi.spyOn(auth, 'logout');
    item('Sign Out').click();
    await page.settle();
    page.backend.expectNone(LOGOUT);
    expect(local).toHaveBeenCalledTimes(1);
    expect(auth.user()).toBeNull();
    expect(page.router.url).toBe('/');
  });
});
