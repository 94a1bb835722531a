import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { provideRouter } from '@angular/router';
import { RouterTestingHarness } from '@angular/router/testing';
import { provideApi } from '../../../foundation/http/provide-api';
import { settings } from '../../../foundation/settings/settings';
import { CommunityPreferencesPage } from './community-preferences-page';

const FIRST = '11111111-0000-4000-8000-000000000000';
const SECOND = '22222222-0000-4000-8000-000000000000';
const url = (communityId: string) => `${settings.apiUrl}/community/${communityId}/email-preferences`;

async function openAt(communityId: string) {
  TestBed.configureTestingModule({
    providers: [
      provideHttpClient(),
      provideHttpClientTesting(),
      provideApi(),
      provideRouter([{ path: 'app/community/:id/preferences', component: CommunityPreferencesPage }]),
    ],
  });
  const harness = await RouterTestingHarness.create(`/app/community/${communityId}/preferences`);
  const backend = TestBed.inject(HttpTestingController);
  const root = () => harness.routeNativeElement!;
  const switches = () =>
    [...root().querySelectorAll<HTMLButtonElement>('[role="switch"]')].map((node) => ({
      label: node.labels[0]?.textContent,
      checked: node.getAttribute('aria-checked'),
      disabled: node.disabled,
    }));
  const answer = async (request: TestRequest, body: object, status = 200) => {
    request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
    await harness.fixture.whenStable();
  };
  const click = async (selector: string) => {
    root().querySelector<HTMLElement>(selector)!.click();
    await harness.fixture.whenStable();
  };
  return { harness, backend, root, switches, answer, click };
}

const LOADED = { success: true, postEmailsEnabled: false, eventEmailsEnabled: true };

describe('CommunityPreferencesPage', () => {
  it('keeps the labelled switches disabled until the choices arrive', async () => {
    const page = await openAt(FIRST);
    expect(page.root().querySelector('[role="status"]')?.textContent).toBe('Loading preferences...');
    expect(page.switches()).toEqual([
      { label: 'Post Emails', checked: 'false', disabled: true },
      { label: 'Event Emails', checked: 'false', disabled: true },
    ]);
    await page.click('[role="switch"]');
    page.backend.expectNone({ method: 'PUT', url: url(FIRST) });

    await page.answer(page.backend.expectOne(url(FIRST)), LOADED);
    expect(page.root().querySelector('[role="status"]')).toBeNull();
    expect(page.switches()).toEqual([
      { label: 'Post Emails', checked: 'false', disabled: false },
      { label: 'Event Emails', checked: 'true', disabled: false },
    ]);
  });

  it.each([
    ['a refusal with its message', { success: false, message: 'You are not a member' }, 200, 'You are not a member'],
    ['a failed request with its message', { message: 'Community not found' }, 404, 'Community not found'],
    ['a failed request without one', {}, 500, 'Could not load your notification settings.'],
    ['a refusal without one', { success: false }, 200, 'Could not load your notification settings.'],
  ])('after %s shows the reason, keeps the switches off limits and retries', async (_case, body, status, shown) => {
    const page = await openAt(FIRST);
    await page.answer(page.backend.expectOne(url(FIRST)), body, status);
    expect(page.root().querySelector('[role="alert"] p')?.textContent).toBe(shown);
    expect(page.switches().map((entry) => entry.disabled)).toEqual([true, true]);
    await page.click('[role="switch"]');
    page.backend.expectNone({ method: 'PUT', url: url(FIRST) });

    await page.click('.retry');
    await page.answer(page.backend.expectOne(url(FIRST)), LOADED);
    expect(page.root().querySelector('[role="alert"]')).toBeNull();
    expect(page.switches().map((entry) => entry.disabled)).toEqual([false, false]);
  });

  it.each([
    ['keeps', { success: true }, 200, 'true'],
    ['flips back after a refusal of', { success: false }, 200, 'false'],
    ['flips back after a failure of', { message: 'down' }, 500, 'false'],
  ])('flips at once, sends both values and %s the save', async (_case, body, status, after) => {
    const page = await openAt(FIRST);
    await page.answer(page.backend.expectOne(url(FIRST)), LOADED);

    await page.click('[role="switch"]');
    expect(page.switches()[0].checked).toBe('true');
    const save = page.backend.expectOne({ method: 'PUT', url: url(FIRST) });
    expect(save.request.body).toEqual({ postEmailsEnabled: true, eventEmailsEnabled: true });
    await page.answer(save, body, status);
    expect(page.switches().map((entry) => entry.checked)).toEqual([after, 'true']);
  });

  it('loads again, switches off limits meanwhile, when the community changes', async () => {
    const page = await openAt(FIRST);
    await page.answer(page.backend.expectOne(url(FIRST)), LOADED);

    await page.harness.navigateByUrl(`/app/community/${SECOND}/preferences`);
    expect(page.switches().map((entry) => entry.disabled)).toEqual([true, true]);
    await page.answer(page.backend.expectOne(url(SECOND)), {
      success: true,
      postEmailsEnabled: true,
      eventEmailsEnabled: false,
    });
    expect(page.switches().map((entry) => entry.checked)).toEqual(['true', 'false']);
  });
});
