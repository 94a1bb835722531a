import { TestBed } from '@angular/core/testing';
import { User } from '../../../api/records/account';
import { AuthService } from '../../../foundation/session/auth-service';
import { settings } from '../../../foundation/settings/settings';
import { ViewHarness } from '../main-page/testing/view-harness';
import { VerifyEmailBanner } from './verify-email-banner';

const RESEND_URL = `${settings.apiUrl}/auth/resend-verification`;
const REMINDER = 'Please verify your email address. Check your inbox for a verification link.';

const openBanner = (emailConfirmed: boolean | undefined) =>
  ViewHarness.open(VerifyEmailBanner, '/app', () =>
    TestBed.inject(AuthService).updateUser({ id: 'u1', email: 'sam@example.com', emailConfirmed } as User),
  );

describe('VerifyEmailBanner', () => {
  afterEach(() => localStorage.clear());

  it.each([
    [false, [REMINDER]],
    [true, []],
    [undefined, []],
  ])('for a user with emailConfirmed %j shows %j', async (emailConfirmed, shown) => {
    const banner = await openBanner(emailConfirmed);
    expect(banner.texts('.message')).toEqual(shown);
  });

  it.each<[string, object, number, string, string[]]>([
    ['a success', { success: true }, 200, 'Verification email sent! Check your inbox.', []],
    ['a refusal', { success: false, message: 'Too many requests' }, 200, REMINDER, ['Resend']],
    ['a server error', {}, 500, REMINDER, ['Resend']],
  ])('after %s of the resend request shows %j', async (_, answer, status, message, buttons) => {
    const banner = await openBanner(false);
    await banner.click('Resend');
    const button = banner.control('Sending...') as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    banner.backend.expectOne(RESEND_URL).flush(answer, { status, statusText: status === 200 ? 'OK' : 'Error' });
    await banner.settle();
    expect(banner.texts('.message')).toEqual([message]);
    expect(banner.texts('button.action')).toEqual(buttons);
    expect(banner.element.querySelector<HTMLButtonElement>('button.action')?.disabled ?? false).toBe(false);
  });

  it('dismisses for this shell', async () => {
    const banner = await openBanner(false);
    await banner.click('Dismiss');
    expect(banner.element.querySelector('.banner')).toBeNull();
  });
});
