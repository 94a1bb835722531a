import { PageHarness } from '../testing/page-harness';
import { VerifyEmailPage } from './verify-email-page';
import { settings } from '../settings/settings';

describe('VerifyEmailPage', () => {
  it('calls a link with only a token invalid, without a request', async () => {
    const page = await PageHarness.open(VerifyEmailPage, '/verify-email?token=abc');
    expect(page.text('.auth-title')).toBe('Verification Failed');
    expect(page.text('.auth-note')).toBe(
      'Invalid verification link. Please request a new one from your account settings.',
    );
    page.backend.verify();
  });

  it.each([
    [{ success: true, message: 'Email verified successfully' }, 200, 'Email Verified!', 'Email verified successfully'],
    [{ success: false, message: 'Link expired' }, 200, 'Verification Failed', 'Link expired'],
    [{}, 500, 'Verification Failed', 'An error occurred while verifying your email. Please try again.'],
  ])('shows the answer %j', async (answer, status, title, note) => {
    const page = await PageHarness.open(VerifyEmailPage, '/verify-email?token=abc&userId=u-1');
    expect(page.text('.auth-title')).toBe('Verifying your email...');
    const request = page.backend.expectOne(`${settings.apiUrl}/auth/verify-email`);
    expect(request.request.body).toEqual({ token: 'abc', userId: 'u-1' });
    request.flush(answer, { status, statusText: 'x' });
    await page.settle();
    expect([page.text('.auth-title'), page.text('.auth-note')]).toEqual([title, note]);
  });
});
