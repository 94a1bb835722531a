import { PageHarness } from '../testing/page-harness';
import { RegisterPage } from './register-page';
import { settings } from '../settings/settings';

async function fillAll(overrides: Record<string, string> = {}) {
  const page = await PageHarness.open(RegisterPage, '/register');
  const values = {
    email: 'ada@example.com',
    firstName: 'Ada',
    lastName: 'Lovelace',
    password: 'analytical',
    confirmPassword: 'analytical',
    ...overrides,
  };
  for (const [name, value] of Object.entries(values)) page.fill(name, value);
  return page;
}

describe('RegisterPage', () => {
  afterEach(() => localStorage.clear());

  it.each([
    [{ lastName: '' }, true, 'Please fill in all fields', ['lastName']],
    [{ email: '', password: '' }, true, 'Please fill in all fields', ['email', 'password']],
    [{ email: 'ada.example.com' }, true, 'Please enter a valid email address', ['email']],
    [{ password: 'seven77', confirmPassword: 'other77' }, true, 'Passwords do not match', ['confirmPassword']],
    [{ password: 'seven77', confirmPassword: 'seven77' }, true, 'Password must be at least 8 characters', ['password']],
    [{}, false, 'You must agree to the Terms of Service to create an account', ['terms']],
  ])('with %j (terms ticked: %s) says %j, marks %j and sends nothing', async (overrides, terms, message, faulty) => {
    const page = await fillAll(overrides);
    document.body.appendChild(page.element);
    if (terms) page.tick('terms');
    await page.submit();
    const error = page.element.querySelector('[role="alert"]')!;
    expect(error.textContent?.trim()).toBe(message);
    const marked = [...page.element.querySelectorAll('[aria-invalid="true"]')];
    expect(marked.map((field) => field.getAttribute('name'))).toEqual(faulty);
    expect(marked.every((field) => field.getAttribute('aria-describedby') === error.id)).toBe(true);
    expect(document.activeElement?.getAttribute('name')).toBe(faulty[0]);
    page.backend.verify();
    page.element.remove();
  });

  it('sends the chosen theme and signs the new user in', async () => {
    const page = await fillAll();
    page.tick('terms');
    page.element.querySelector<HTMLButtonElement>('button[role="switch"]')!.click();
    await page.submit();
    const request = page.backend.expectOne(`${settings.apiUrl}/auth/register`);
    expect(request.request.body).toEqual({
      email: 'ada@example.com',
      password: 'analytical',
      firstName: 'Ada',
      lastName: 'Lovelace',
      themePreference: 'light',
    });
    request.flush({ success: true, token: 't', refreshToken: 'r', user: { id: 'u', email: 'ada@example.com' } });
    await page.settle();
    expect(page.router.url).toBe('/app');
  });
});
