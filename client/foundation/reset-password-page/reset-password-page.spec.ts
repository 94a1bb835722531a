import { PageHarness } from '../testing/page-harness';
import { RESET_REDIRECT_DELAY_MS, ResetPasswordPage } from './reset-password-page';
import { settings } from '../settings/settings';

describe('ResetPasswordPage', () => {
  it('refuses to send without a token', async () => {
    const page = await PageHarness.open(ResetPasswordPage, '/reset-password');
    page.fill('newPassword', 'new secret').fill('confirmPassword', 'new secret');
    await page.submit();
    expect(page.text('[role="alert"]')).toBe('Invalid or missing reset token. Please request a new password reset.');
    page.backend.verify();
  });

  it('sends once, then shows success and opens sign-in after the delay', async () => {
    const page = await PageHarness.open(ResetPasswordPage, '/reset-password?token=t%2B1');
    page.fill('newPassword', 'new secret').fill('confirmPassword', 'new secret');
    await page.submit();
    const request = page.backend.expectOne(`${settings.apiUrl}/auth/reset-password`);
    expect(request.request.body).toEqual({ token: 't+1', newPassword: 'new secret' });

    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      request.flush({ success: true });
      vi.advanceTimersByTime(RESET_REDIRECT_DELAY_MS - 1);
      expect(page.router.url).toBe('/reset-password?token=t%2B1');
      vi.advanceTimersByTime(1);
    } finally {
      vi.useRealTimers();
    }
    await page.settle();
    expect(page.text('[role="status"]')).toBe('Password has been reset successfully! Redirecting to login...');
    expect(page.router.url).toBe('/login');

    await page.submit();
    page.backend.verify();
  });
});
