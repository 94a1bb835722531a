import { TestBed } from '@angular/core/testing';
import { TestRequest } from '@angular/common/http/testing';
import { User } from '../../api/records/account';
import { AuthService } from '../../foundation/session/auth-service';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { ProfilePage } from './profile-page';

const API = settings.apiUrl;
const USER: User = {
  id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b',
  email: 'ada@example.com',
  firstName: 'Ada',
  lastName: 'Lovelace',
  username: 'ada',
  bio: 'Engines',
  website: 'https://ada.example',
};
const SESSIONS = [
  {
    id: '11111111-1111-4111-8111-111111111111',
    isCurrent: true,
    browser: 'Chrome',
    operatingSystem: 'Linux',
    createdAt: new Date().toISOString(),
  },
  {
    id: '22222222-2222-4222-8222-222222222222',
    isCurrent: false,
    browser: 'Safari',
    operatingSystem: 'iOS',
    createdAt: new Date().toISOString(),
  },
  {
    id: '33333333-3333-4333-8333-333333333333',
    isCurrent: false,
    browser: 'Firefox',
    operatingSystem: 'Windows',
    createdAt: new Date().toISOString(),
  },
];

async function open(profile: Partial<User> | null = {}) {
  localStorage.setItem('auth_token', 'access');
  localStorage.setItem('auth_refresh_token', 'refresh');
  localStorage.setItem('current_user', JSON.stringify(USER));
  const page = await PageHarness.open(ProfilePage, '/app/profile');
  const sessions = page.backend.expectOne(`${API}/user/sessions`);
  const loaded = page.backend.expectOne({ method: 'GET', url: `${API}/user/profile` });
  if (profile) {
    await answer(page, loaded, { success: true, user: { ...USER, ...profile } });
  }
  return { page, sessions, loaded, auth: TestBed.inject(AuthService) };
}

async function answer(page: PageHarness<ProfilePage>, request: TestRequest, body: object, status = 200) {
  request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Bad Request' });
  await page.settle();
}

function value(page: PageHarness<ProfilePage>, name: string): string {
  return page.element.querySelector<HTMLInputElement>(`:is(input, textarea)[name="${name}"]`)!.value;
}

function type(page: PageHarness<ProfilePage>, name: string, text: string): void {
  const field = page.element.querySelector<HTMLInputElement | HTMLTextAreaElement>(
    `:is(input, textarea)[name="${name}"]`,
  )!;
  field.value = text;
  field.dispatchEvent(new Event('input'));
}

async function click(page: PageHarness<ProfilePage>, text: string): Promise<void> {
  const button = [...page.element.querySelectorAll<HTMLElement>('button, [role="tab"]')].find(
    (node) => node.textContent?.trim() === text && !node.closest('[hidden]'),
  );
  if (!button) throw new Error(`no button "${text}"`);
  button.click();
  await page.settle();
}

async function submitForm(page: PageHarness<ProfilePage>, panel: string): Promise<void> {
  page.element.querySelector(`#profile-panel-${panel} form`)!.dispatchEvent(new Event('submit', { cancelable: true }));
  await page.settle();
}

describe('ProfilePage', () => {
  afterEach(() => {
    vi.useRealTimers();
    localStorage.clear();
  });

  describe('profile form', () => {
    it('shows the stored user at once and takes the service copy into untouched fields only', async () => {
      const { page, loaded, auth } = await open(null);
      expect(value(page, 'bio')).toBe('Engines');
      type(page, 'website', 'https://typed.example');
      await answer(page, loaded, { success: true, user: { ...USER, bio: 'Changed elsewhere', website: null } });
      expect(value(page, 'bio')).toBe('Changed elsewhere');
      expect(value(page, 'website')).toBe('https://typed.example');
      expect(auth.user()?.bio).toBe('Changed elsewhere');
    });

    it('sends only what changed, a cleared field as "", and stores the answer', async () => {
      const { page, auth } = await open({ location: 'London' });
      type(page, 'bio', ' Difference engines ');
      type(page, 'website', '');
      await submitForm(page, 'profile');
      const save = page.backend.expectOne({ method: 'PUT', url: `${API}/user/profile` });
      expect(save.request.body).toEqual({ bio: 'Difference engines', website: '' });
      const saved = { ...USER, bio: 'Difference engines', website: null, location: 'London' };
      await answer(page, save, { success: true, user: saved });
      expect(page.text('#profile-panel-profile [role="status"]')).toBe('Profile updated successfully!');
      expect(auth.user()).toEqual(saved);
      expect(value(page, 'website')).toBe('');
    });

    it.each([
      ['firstName', ' ', 'First name and last name are required.'],
      ['username', 'a'.repeat(31), 'Username must be 3-30 characters: letters, numbers, or underscores.'],
      ['website', 'javascript:alert(1)', 'Website must be a web address starting with http:// or https://.'],
      ['discordUrl', 'discord.gg/x', 'Discord must be a web address starting with http:// or https://.'],
    ])('refuses %s %j without sending', async (field, text, problem) => {
      const { page } = await open();
      type(page, field, text);
      await submitForm(page, 'profile');
      expect(page.text('#profile-panel-profile .form-end [role="alert"]')).toBe(problem);
      page.backend.expectNone({ method: 'PUT', url: `${API}/user/profile` });
    });

    it.each([
      [{ message: 'Username is already taken.' }, 409, 'Username is already taken.'],
      [{}, 500, 'Failed to update profile'],
      [{ success: false }, 200, 'Failed to update profile'],
    ])('shows the refusal %j (%i) as %j and keeps the stored user', async (body, status, shown) => {
      const { page, auth } = await open();
      type(page, 'bio', 'Lost');
      await submitForm(page, 'profile');
      await answer(page, page.backend.expectOne({ method: 'PUT', url: `${API}/user/profile` }), body, status);
      expect(page.text('#profile-panel-profile .form-end [role="alert"]')).toBe(shown);
      expect(auth.user()?.bio).toBe('Engines');
    });
  });

  describe('username check', () => {
    const check = (name: string) => `${API}/user/check-username/${name}`;

    it('says what is wrong at once, takes the own name in another case as free, and asks about others after a pause', async () => {
      const { page } = await open();
      vi.useFakeTimers();
      const shown = () => {
        page.fixture.detectChanges();
        return page.text('.username-status');
      };
      type(page, 'username', 'ab');
      expect(shown()).toBe('Username must be at least 3 characters');
      type(page, 'username', 'ADA');
      expect(shown()).toBe('✓ available');
      type(page, 'username', 'grace');
      vi.advanceTimersByTime(499);
      page.backend.expectNone(check('grace'));
      vi.advanceTimersByTime(1);
      vi.useRealTimers();
      await page.settle();
      expect(page.text('.username-status')).toBe('checking...');
      await answer(page, page.backend.expectOne(check('grace')), { success: true, available: false });
      expect(page.text('.username-status')).toBe('Username is already taken');
      await submitForm(page, 'profile');
      expect(page.text('.form-end [role="alert"]')).toBe('Username is already taken.');
      page.backend.verify();
    });
  });

  describe('pictures', () => {
    const MIB = 1024 * 1024;
    const choose = async (page: PageHarness<ProfilePage>, name: string, size: number) => {
      const field = page.element.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
      const file = new File([new Uint8Array(size)], 'picture.png', { type: 'image/png' });
      Object.defineProperty(field, 'files', { value: [file], configurable: true });
      field.dispatchEvent(new Event('change'));
      await page.settle();
    };

    it('refuses a 6 MiB avatar and uploads a 6 MiB cover into the stored user', async () => {
      const { page, auth } = await open();
      await choose(page, 'avatarFile', 6 * MIB);
      expect(page.text('app-picture-upload [role="alert"]')).toBe('File size exceeds 5MB limit.');
      await choose(page, 'coverFile', 6 * MIB);
      await click(page, 'Upload');
      const upload = page.backend.expectOne(`${API}/user/hero-image`);
      expect((upload.request.body as FormData).get('file')).toBeInstanceOf(File);
      await answer(page, upload, { success: true, url: `${API.replace(/\/api$/, '')}/uploads/cover.png` });
      expect(auth.user()?.heroImageUrl).toMatch(/\/uploads\/cover\.png$/);
      expect(page.text('#profile-panel-profile [role="status"]')).toBe('Cover image updated successfully!');
    });
  });

  describe('sessions', () => {
    it('lists the devices and signs out one or all others', async () => {
      const { page, sessions } = await open();
      expect(sessions.request.headers.get('X-Current-Token')).toBe('refresh');
      await answer(page, sessions, { success: true, sessions: SESSIONS });
      await click(page, 'Sessions');
      const rows = () => [...page.element.querySelectorAll('#profile-panel-sessions li')];
      expect(rows().map((row) => row.querySelector('[role="img"]')?.getAttribute('aria-label'))).toEqual([
        'Desktop device',
        'Mobile device',
        'Desktop device',
      ]);
      expect(rows()[0].textContent).toContain('This device');
      expect(rows()[1].textContent).toContain('Last active Today');

      rows()[1].querySelector('button')!.click();
      await page.settle();
      await answer(
        page,
        page.backend.expectOne({ method: 'DELETE', url: `${API}/user/sessions/22222222-2222-4222-8222-222222222222` }),
        {
          success: true,
        },
      );
      expect(rows()).toHaveLength(2);

      await click(page, 'Sign Out All Other Devices');
      const others = page.backend.expectOne({ method: 'DELETE', url: `${API}/user/sessions` });
      expect(others.request.headers.get('X-Current-Token')).toBe('refresh');
      await answer(page, others, { success: true });
      expect(rows().map((row) => row.textContent)).toEqual([expect.stringContaining('Chrome on Linux')]);
    });
  });

  describe('security', () => {
    it('asks for 8 characters, and clears the fields after a change', async () => {
      const { page } = await open();
      await click(page, 'Security');
      type(page, 'currentPassword', 'old password');
      type(page, 'newPassword', 'seven77');
      type(page, 'confirmPassword', 'seven77');
      await submitForm(page, 'security');
      expect(page.text('#profile-panel-security [role="alert"]')).toBe('New password must be at least 8 characters.');
      expect(page.text('#profile-panel-security [name="newPassword"] + .hint')).toBe('Minimum 8 characters.');
      page.backend.expectNone(`${API}/auth/change-password`);

      type(page, 'newPassword', 'eight888');
      type(page, 'confirmPassword', 'eight888');
      await submitForm(page, 'security');
      const change = page.backend.expectOne(`${API}/auth/change-password`);
      expect(change.request.body).toEqual({
        currentPassword: 'old password',
        newPassword: 'eight888',
        confirmPassword: 'eight888',
      });
      await answer(page, change, { success: true });
      expect(page.text('#profile-panel-security [role="status"]')).toBe('Password changed successfully!');
      expect(['currentPassword', 'newPassword', 'confirmPassword'].map((name) => value(page, name))).toEqual([
        '',
        '',
        '',
      ]);
    });

    it('keeps the account and the session when deletion is refused, and signs out after it', async () => {
      const { page, auth } = await open();
      await click(page, 'Security');
      await click(page, 'Delete My Account');
      await click(page, 'Permanently Delete Account');
      expect(page.text('[role="alertdialog"] [role="alert"]')).toBe('Password is required to delete your account.');

      type(page, 'deletePassword', 'wrong horse');
      await click(page, 'Permanently Delete Account');
      const refused = page.backend.expectOne({ method: 'DELETE', url: `${API}/user/account` });
      expect(refused.request.body).toEqual({ password: 'wrong horse' });
      await answer(page, refused, { success: false, message: 'The password is incorrect.' }, 400);
      expect(page.text('[role="alertdialog"] [role="alert"]')).toBe('The password is incorrect.');
      expect(auth.isAuthenticated()).toBe(true);

      await click(page, 'Permanently Delete Account');
      await answer(page, page.backend.expectOne({ method: 'DELETE', url: `${API}/user/account` }), { success: true });
      await page.settle();
      expect(auth.isAuthenticated()).toBe(false);
      expect(localStorage.getItem('auth_refresh_token')).toBeNull();
      expect(page.router.url).toBe('/');
    });
  });

  describe('blocked users', () => {
    it('loads the list each time the tab is chosen and unblocks', async () => {
      const { page } = await open();
      await click(page, 'Blocked');
      const blocked = {
        userId: '99999999-9999-4999-8999-999999999999',
        firstName: 'Grace',
        lastName: 'Hopper',
        blockedAt: new Date().toISOString(),
      };
      await answer(page, page.backend.expectOne(`${API}/blocks`), { success: true, users: [blocked] });
      expect(page.text('#profile-panel-blocked li')).toContain('Blocked today');
      await click(page, 'Unblock');
      await answer(
        page,
        page.backend.expectOne({ method: 'DELETE', url: `${API}/blocks/99999999-9999-4999-8999-999999999999` }),
        { success: true },
      );
      expect(page.text('#profile-panel-blocked')).toContain("You haven't blocked anyone.");

      await click(page, 'Profile');
      await click(page, 'Blocked');
      page.backend.expectOne(`${API}/blocks`);
    });
  });
});
