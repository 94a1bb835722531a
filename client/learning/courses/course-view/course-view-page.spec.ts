import { TestBed } from '@angular/core/testing';
import { Course } from '../../../api/records/course';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../../foundation/settings/settings';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { CertificateGeneratorService } from '../certificate/certificate-generator';
import { CertificateInput } from '../certificate/certificate-input';
import { memberCourse, outlineLesson } from '../testing/course-fixtures';
import { CourseViewPage } from './course-view-page';

const C = '11111111-1111-4111-8111-111111111111';
const K = '22222222-2222-4222-8222-222222222222';
const API = settings.apiUrl;
const COURSE_URL = `${API}/community/${C}/courses/${K}/view`;
const COMMUNITY_URL = `${API}/community/${C}`;
const FILES = API.replace(/\/api$/, '');

const lesson = outlineLesson;

function course(change: Partial<Course> = {}): Course {
  return memberCourse({
    id: K,
    description: 'How the engine weaves numbers.',
    createdByName: 'Ada Lovelace',
    lessonGroups: [
      {
        id: 's1',
        title: 'Basics',
        lessons: [
          lesson('c', 3, { videoStatus: 3, videoDuration: 3000 }),
          lesson('a', 1, { videoStatus: 3, videoDuration: 600 }),
          lesson('b', 2, { videoDuration: 119.6 }),
        ],
      },
      { id: 's2', title: 'Later', lessons: [] },
    ],
    lessons: [lesson('d', 1)],
    resources: [
      {
        id: 'r1',
        fileName: 'notes.pdf',
        fileUrl: `${FILES}/uploads/notes.pdf`,
        fileSize: 1536,
        contentType: 'application/pdf',
      },
      {
        id: 'r2',
        fileName: 'elsewhere.zip',
        fileUrl: 'javascript:alert(1)',
        fileSize: 10,
        contentType: 'application/zip',
      },
    ],
    ...change,
  });
}

type Page = PageHarness<CourseViewPage>;

interface Fakes {
  readonly made: CertificateInput[];
  readonly opened: string[];
}

async function openPage(fakes?: Fakes): Promise<Page> {
  localStorage.setItem(
    'current_user',
    JSON.stringify({ id: 'u', email: 'ada@example.com', firstName: 'Ada', lastName: 'King' }),
  );
  if (fakes) {
    TestBed.configureTestingModule({
      providers: [
        {
          provide: CertificateGeneratorService,
          useValue: { generate: async (input: CertificateInput) => void fakes.made.push(input) },
        },
        { provide: DesktopBridgeService, useValue: { openUrl: (url: string) => fakes.opened.push(url) } },
      ],
    });
  }
  const page = await PageHarness.open(CourseViewPage, `/app/community/${C}/course/${K}`);
  page.fixture.componentRef.setInput('id', C);
  page.fixture.componentRef.setInput('courseId', K);
  await page.settle();
  return page;
}

async function opened(shown: Course = course(), fakes?: Fakes, communityName = 'Analytical Engines'): Promise<Page> {
  const page = await openPage(fakes);
  page.backend.expectOne(COURSE_URL).flush({ success: true, course: shown });
  page.backend.expectOne(COMMUNITY_URL).flush({ success: true, community: { id: C, name: communityName } });
  await page.settle();
  return page;
}

const all = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.replace(/\s+/g, ' ').trim());
const find = (page: Page, selector: string, label: string) =>
  [...page.element.querySelectorAll<HTMLElement>(selector)].find((node) => node.textContent?.trim() === label);

describe('CourseViewPage', () => {
  afterEach(() => localStorage.clear());

  it('shows the course: its start, figures, sections in the order given, and its downloads', async () => {
    const page = await openPage();
    expect(page.text('[role="status"]')).toBe('Loading course...');
    page.backend.expectOne(COURSE_URL).flush({ success: true, course: course() });
    page.backend.expectOne(COMMUNITY_URL).flush({ success: true, community: { id: C, name: 'Engines' } });
    await page.settle();

    expect(page.text('h1')).toBe('Notes on the Engine');
    // The first lesson to take is the lowest sort order of the first section, not the first listed.
    expect(find(page, 'a', 'Start Course')?.getAttribute('href')).toBe(`/app/community/${C}/course/${K}/lesson/a`);
    expect(all(page, '.stats li')).toEqual(['4 lessons', '1 section', '2 videos', '1h 2m', 'Ada Lovelace']);
    expect(all(page, '.block-toggle > span')).toEqual(['Basics', '3 lessons', '▾']);
    expect(all(page, '.row .row-title')).toEqual(['Lesson c', 'Lesson a', 'Lesson b', 'Lesson d']);
    expect(all(page, '.row .number')).toEqual(['1', '2', '3', '1']);
    expect(all(page, '.row .duration')).toEqual(['50:00', '10:00', '2:00']);
    expect(all(page, '.row app-badge')).toEqual(['Video', 'Video']);
    expect(all(page, 'app-course-resources .resource > span')).toEqual([
      '📄',
      'notes.pdf',
      '1.5 KB',
      '📦',
      'elsewhere.zip',
      '10 B',
    ]);
    // Only the service's stored file is a link; the other address is shown as its name alone.
    expect([...page.element.querySelectorAll('app-course-resources a')].map((a) => a.getAttribute('href'))).toEqual([
      `${FILES}/uploads/notes.pdf`,
    ]);
  });

  it('continues at the first open lesson of the course order and shows the progress', async () => {
    const page = await opened(course({ progressPercent: 50, completedLessonIds: ['a', 'c'] }));
    expect(find(page, 'a', 'Continue Course')?.getAttribute('href')).toBe(`/app/community/${C}/course/${K}/lesson/b`);
    expect(all(page, '.stats .progress')).toEqual(['50% complete']);
    expect(all(page, '.row .number')).toEqual(['✓Completed:', '✓Completed:', '3', '1']);
  });

  it('folds and unfolds a section', async () => {
    const page = await opened();
    const toggle = page.element.querySelector<HTMLButtonElement>('.block-toggle')!;
    toggle.click();
    await page.settle();
    expect(toggle.getAttribute('aria-expanded')).toBe('false');
    expect(all(page, '.row .row-title')).toEqual(['Lesson d']);
    toggle.click();
    await page.settle();
    expect(all(page, '.row .row-title')).toHaveLength(4);
  });

  it('offers no start for a course without lessons', async () => {
    const page = await opened(course({ lessonGroups: [], lessons: [], description: '', resources: [] }));
    expect(page.text('.empty')).toBe('No lessons available yet.');
    expect(find(page, 'a', 'Start Course')).toBeUndefined();
    expect(page.element.querySelector('.about')).toBeNull();
  });

  it('leads a locked course and its lessons to the plans', async () => {
    const page = await opened(course({ isLocked: true }));
    expect(page.element.querySelector('a.row')).toBeNull();
    page.element.querySelector<HTMLButtonElement>('button.row')!.click();
    await page.settle();
    expect(page.router.url).toBe(`/app/community/${C}?tab=membership`);
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Course is gone.' }, 'Course is gone.'],
    ['a refusal without one', 200, { success: false }, 'Course not found'],
    ['a failure with a message', 404, { message: 'Course not found.' }, 'Course not found.'],
    ['a failure without one', 500, {}, 'Failed to load course'],
  ])('after %s the page says why, with a way back', async (_, status, body, shown) => {
    const page = await openPage();
    page.backend.expectOne(COURSE_URL).flush(body, { status, statusText: 'X' });
    await page.settle();
    expect(page.text('[role="alert"] h1')).toBe(shown);
    find(page, 'button', 'Back to courses')!.click();
    await page.settle();
    expect(page.router.url).toBe(`/app/community/${C}?tab=courses`);
  });

  it('hands out a certificate presented by the route community, and shares the public page', async () => {
    const fakes: Fakes = { made: [], opened: [] };
    const done = course({
      isCompleted: true,
      progressPercent: 100,
      completedAt: '2025-03-05T12:00:00',
      instructorName: '',
    });
    const page = await opened(done, fakes, 'Analytical Engines');
    expect(page.text('app-badge.done')).toBe('Course Completed');
    expect(page.text('.certificate h2')).toBe('Certificate Earned!');

    find(page, 'button', 'Download Certificate')!.click();
    find(page, 'button', 'Share on X')!.click();
    find(page, 'button', 'Share on LinkedIn')!.click();
    await page.settle();

    expect(fakes.made).toEqual([
      {
        memberName: 'Ada King',
        courseTitle: 'Notes on the Engine',
        communityName: 'Analytical Engines',
        instructorName: 'Ada Lovelace',
        completionDate: 'March 5, 2025',
      },
    ]);
    const coursePage = `${settings.publicSiteOrigin}/app/community/${C}/course/${K}`;
    expect(fakes.opened).toEqual([
      `https://x.com/intent/post?${new URLSearchParams({ text: 'I just completed "Notes on the Engine"!' })}`,
      `https://www.linkedin.com/sharing/share-offsite/?url=${encodeURIComponent(coursePage)}`,
    ]);
  });

  it('names the product community on a certificate when the route community cannot be read', async () => {
    const fakes: Fakes = { made: [], opened: [] };
    const page = await openPage(fakes);
    page.backend.expectOne(COURSE_URL).flush({ success: true, course: course({ isCompleted: true }) });
    page.backend.expectOne(COMMUNITY_URL).flush({}, { status: 500, statusText: 'X' });
    await page.settle();
    find(page, 'button', 'Download Certificate')!.click();
    await page.settle();
    expect(fakes.made[0].communityName).toBe('Cloverhub Community');
  });
});
