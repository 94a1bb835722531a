import { PageHarness } from '../testing/page-harness';
import { UnsubscribePage } from './unsubscribe-page';
import { settings } from '../settings/settings';

describe('UnsubscribePage', () => {
  it('never calls the service without a token', async () => {
    const page = await PageHarness.open(UnsubscribePage, '/unsubscribe');
    expect(page.text('[role="alert"]')).toBe('Invalid unsubscribe link. The link may be malformed or incomplete.');
    page.backend.verify();
  });

  it('validates, confirms and reports the unsubscribe, with the token encoded', async () => {
    const page = await PageHarness.open(UnsubscribePage, '/unsubscribe?token=a%2Bb%26c');
    const check = page.backend.expectOne((r) => r.url === `${settings.apiUrl}/email/unsubscribe/validate`);
    expect(check.request.urlWithParams).toBe(`${settings.apiUrl}/email/unsubscribe/validate?token=a%2Bb%26c`);
    check.flush({ success: true, contentType: 'newsletter', communityName: 'My Club' });
    await page.settle();
    const confirm = page.element.querySelector<HTMLButtonElement>('button.primary')!;
    expect(confirm.textContent?.trim()).toBe('Confirm Unsubscribe');
    confirm.click();
    await page.settle();
    expect(confirm.textContent?.trim()).toBe('Unsubscribing...');
    page.backend
      .expectOne((r) => r.method === 'POST' && r.url === `${settings.apiUrl}/email/unsubscribe`)
      .flush({ success: true, contentType: 'newsletter', communityName: 'My Club' });
    await page.settle();
    expect(page.text('h1')).toBe('Unsubscribed');
  });
});
