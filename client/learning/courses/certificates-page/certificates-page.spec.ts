import { TestBed } from '@angular/core/testing';
import { Certificate } from '../../../api/records/course';
import { settings } from '../../../foundation/settings/settings';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { CertificateGeneratorService } from '../certificate/certificate-generator';
import { CertificateInput } from '../certificate/certificate-input';
import { CERTIFICATE_FAILED } from '../shared/certificate-actions';
import { CertificatesPage } from './certificates-page';

const URL = `${settings.apiUrl}/user/certificates`;
const C = '11111111-1111-4111-8111-111111111111';
const K = '22222222-2222-4222-8222-222222222222';

const certificate = (change: Partial<Certificate> = {}): Certificate => ({
  courseId: K,
  communityId: C,
  courseTitle: 'Notes on the Engine',
  communityName: 'Analytical Engines',
  instructorName: 'Charles Babbage',
  completedAt: '2025-03-05T12:00:00',
  ...change,
});

type Page = PageHarness<CertificatesPage>;

async function openPage(generate: (input: CertificateInput) => Promise<void> = async () => undefined): Promise<Page> {
  localStorage.setItem(
    'current_user',
    JSON.stringify({ id: 'u', email: 'a@example.com', firstName: 'Ada', lastName: 'King' }),
  );
  TestBed.configureTestingModule({ providers: [{ provide: CertificateGeneratorService, useValue: { generate } }] });
  return PageHarness.open(CertificatesPage, '/app/certificates');
}

async function answer(page: Page, body: object, status = 200): Promise<void> {
  page.backend.expectOne(URL).flush(body, { status, statusText: 'X' });
  await page.settle();
}

const texts = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.replace(/\s+/g, ' ').trim());
const button = (page: Page, label: string) =>
  [...page.element.querySelectorAll<HTMLButtonElement>('button')].filter((node) => node.textContent?.trim() === label);

describe('CertificatesPage', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('lists each certificate with its course, community, instructor, date and course link', async () => {
    const page = await openPage();
    expect(page.text('h1')).toBe('My Certificates');
    expect(page.text('[role="status"]')).toBe('Loading certificates...');
    await answer(page, {
      success: true,
      certificates: [certificate(), certificate({ courseId: 'x', instructorName: '', courseTitle: 'Looms' })],
    });

    expect(texts(page, '.card h2')).toEqual(['Notes on the Engine', 'Looms']);
    expect(texts(page, '.card .community')).toEqual(['Analytical Engines', 'Analytical Engines']);
    expect(texts(page, '.card .instructor')).toEqual(['Instructor: Charles Babbage']);
    expect(texts(page, '.card .date')).toEqual(['March 5, 2025', 'March 5, 2025']);
    const view = [...page.element.querySelectorAll('a')].find((a) => a.textContent?.trim() === 'View Course');
    expect(view?.getAttribute('href')).toBe(`/app/community/${C}/course/${K}`);
  });

  it('makes the certificate from its own record, and says so when it cannot', async () => {
    const made: CertificateInput[] = [];
    let fail = false;
    const page = await openPage(async (input) => {
      if (fail) throw new Error('chunk failed to load');
      made.push(input);
    });
    await answer(page, { success: true, certificates: [certificate({ instructorName: null })] });

    button(page, 'Download Certificate')[0].click();
    await page.settle();
    expect(made).toEqual([
      {
        memberName: 'Ada King',
        courseTitle: 'Notes on the Engine',
        communityName: 'Analytical Engines',
        instructorName: null,
        completionDate: 'March 5, 2025',
      },
    ]);
    expect(page.element.querySelector('[role="alert"]')).toBeNull();

    fail = true;
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    button(page, 'Download Certificate')[0].click();
    await page.settle();
    expect(page.text('[role="alert"]')).toBe(CERTIFICATE_FAILED);
  });

  it('invites the user to explore when there are none', async () => {
    const page = await openPage();
    await answer(page, { success: true, certificates: [] });
    expect(page.text('.empty h2')).toBe('No certificates yet');
    expect(page.text('.empty p')).toBe('Complete all lessons in a course to earn your certificate. Keep learning!');
    const explore = [...page.element.querySelectorAll('a')].find(
      (a) => a.textContent?.trim() === 'Explore Communities',
    );
    expect(explore?.getAttribute('href')).toBe('/app/explore');
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Sign in again.' }, 'Sign in again.'],
    ['a refusal without one', 200, { success: false }, 'Failed to load certificates'],
    ['a failure, whatever its body says', 500, { message: 'Database down' }, 'Failed to load certificates'],
  ])('after %s the page says so', async (_, status, body, shown) => {
    const page = await openPage();
    await answer(page, body, status);
    expect(page.text('[role="alert"]')).toBe(shown);
    expect(page.text('h1')).toBe('My Certificates');
  });
});
