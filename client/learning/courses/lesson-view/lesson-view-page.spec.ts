import { TestBed } from '@angular/core/testing';
import { Course, Lesson } from '../../../api/records/course';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../../foundation/settings/settings';
import { PageHarness } from '../../../foundation/testing/page-harness';
import { CertificateGeneratorService } from '../certificate/certificate-generator';
import { CertificateInput, completionDate } from '../certificate/certificate-input';
import { memberCourse, outlineLesson } from '../testing/course-fixtures';
import { LessonViewPage } from './lesson-view-page';

const C = '11111111-1111-4111-8111-111111111111';
const K = '22222222-2222-4222-8222-222222222222';
const id = (n: number) => `33333333-3333-4333-8333-00000000000${n}`;
const [L1, L2, L3] = [id(1), id(2), id(3)];
const API = settings.apiUrl;
const FILES = API.replace(/\/api$/, '');
const LESSONS = `${API}/community/${C}/courses/lessons`;
const COURSE_URL = `${API}/community/${C}/courses/${K}/view`;
const COMMUNITY_URL = `${API}/community/${C}`;

const entry = (lessonId: string, sortOrder: number) =>
  outlineLesson(lessonId, sortOrder, { title: `Part ${sortOrder}` });

function course(done: readonly string[] = []): Course {
  return memberCourse({
    id: K,
    createdByName: 'Ada Lovelace',
    instructorName: 'Charles Babbage',
    completedLessonIds: [...done],
    lessonGroups: [{ id: 's', title: 'All', lessons: [entry(L3, 3), entry(L1, 1), entry(L2, 2)] }],
  });
}

function lesson(lessonId: string, change: Partial<Lesson> = {}): Lesson {
  return {
    id: lessonId,
    title: `Part ${lessonId.slice(-1)}`,
    content: '<p>Read <strong>this</strong></p><img src=x onerror="window.ran=1">',
    muxPlaybackId: 'play_1',
    videoStatus: 3,
    isCompleted: false,
    resources: [],
    ...change,
  };
}

type Page = PageHarness<LessonViewPage>;

interface Fakes {
  readonly made: CertificateInput[];
  readonly opened: string[];
}

async function openPage(lessonId: string, fakes: Fakes = { made: [], opened: [] }): Promise<Page> {
  localStorage.setItem(
    'current_user',
    JSON.stringify({ id: 'u', email: 'a@example.com', firstName: '', lastName: '' }),
  );
  TestBed.configureTestingModule({
    providers: [
      {
        provide: CertificateGeneratorService,
        useValue: { generate: async (input: CertificateInput) => void fakes.made.push(input) },
      },
      { provide: DesktopBridgeService, useValue: { openUrl: (url: string) => fakes.opened.push(url) } },
    ],
  });
  const page = await PageHarness.open(LessonViewPage, `/app/community/${C}/course/${K}/lesson/${lessonId}`);
  page.fixture.componentRef.setInput('id', C);
  page.fixture.componentRef.setInput('courseId', K);
  page.fixture.componentRef.setInput('lessonId', lessonId);
  await page.settle();
  return page;
}

/** Opens a lesson with its course; a null course answers with a failure. */
async function opened(lessonId: string, shown: Course | null = course(), fakes?: Fakes, change: Partial<Lesson> = {}) {
  const page = await openPage(lessonId, fakes);
  page.backend.expectOne(`${LESSONS}/${lessonId}/view`).flush({ success: true, lesson: lesson(lessonId, change) });
  if (shown) page.backend.expectOne(COURSE_URL).flush({ success: true, course: shown });
  else page.backend.expectOne(COURSE_URL).flush({}, { status: 500, statusText: 'X' });
  page.backend.expectOne(COMMUNITY_URL).flush({ success: true, community: { id: C, name: 'Analytical Engines' } });
  await page.settle();
  return page;
}

const find = (page: Page, selector: string, label: string) =>
  [...page.element.querySelectorAll<HTMLElement>(selector)].find(
    (node) => node.textContent?.replace(/\s+/g, ' ').trim() === label || node.getAttribute('aria-label') === label,
  );
const texts = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.replace(/\s+/g, ' ').trim());

async function press(page: Page, label: string): Promise<void> {
  find(page, 'button', label)!.click();
  await page.settle();
}

describe('LessonViewPage', () => {
  afterEach(() => localStorage.clear());

  it('shows the lesson with its video, cleaned text, place in the course and neighbours', async () => {
    const page = await openPage(L2);
    expect(page.text('[role="status"]')).toBe('Loading lesson...');
    page.backend.expectOne(`${LESSONS}/${L2}/view`).flush({ success: true, lesson: lesson(L2) });
    page.backend.expectOne(COURSE_URL).flush({ success: true, course: course() });
    page.backend.expectOne(COMMUNITY_URL).flush({ success: true, community: { id: C, name: 'Engines' } });
    await page.settle();

    expect(page.text('h1')).toBe('Part 2');
    expect(page.element.querySelector('video')?.getAttribute('src')).toBe(`${FILES}/videos/play_1.mp4`);
    expect(page.element.querySelector('app-rich-text')!.innerHTML).toBe('<p>Read <strong>this</strong></p><img>');
    expect(texts(page, '.crumbs .crumb')).toEqual(['Notes on the Engine', 'Part 2']);
    expect(page.element.querySelector('.crumbs a')?.getAttribute('href')).toBe(`/app/community/${C}/course/${K}`);
    expect(page.text('.counter')).toBe('2 / 3');
    expect(texts(page, '.neighbour > span')).toEqual([
      '← Previous',
      'Lesson 1',
      'Part 1',
      'Next →',
      'Lesson 3',
      'Part 3',
    ]);
    expect([...page.element.querySelectorAll('.neighbour')].map((a) => a.getAttribute('href'))).toEqual([
      `/app/community/${C}/course/${K}/lesson/${L1}`,
      `/app/community/${C}/course/${K}/lesson/${L3}`,
    ]);
  });

  it.each<[string, Course | null]>([
    [
      'a lesson its course does not hold',
      { ...course(), lessonGroups: [{ id: 's', title: 'All', lessons: [entry(L1, 1)] }] },
    ],
    ['a course that failed to load', null],
  ])('%s has no counter and no neighbours', async (_, shown) => {
    const page = await opened(L2, shown);
    expect(page.text('h1')).toBe('Part 2');
    expect(page.element.querySelector('.counter')).toBeNull();
    expect(page.element.querySelector('.neighbours')).toBeNull();
  });

  it('plays no video that is not ready', async () => {
    const page = await opened(L2, course(), undefined, { videoStatus: 2 });
    expect(page.element.querySelector('video')).toBeNull();
  });

  it.each<[string, number, object, string]>([
    ['a refusal with its message', 200, { success: false, message: 'Lesson is locked.' }, 'Lesson is locked.'],
    ['a refusal without one', 200, { success: false }, 'Lesson not found'],
    ['a failure with a message', 403, { message: 'Upgrade to open this lesson.' }, 'Upgrade to open this lesson.'],
    ['a failure without one', 500, {}, 'Failed to load lesson'],
  ])('after %s the page says why, with a way back to the course', async (_, status, body, shown) => {
    const page = await openPage(L1);
    page.backend.expectOne(`${LESSONS}/${L1}/view`).flush(body, { status, statusText: 'X' });
    await page.settle();
    expect(page.text('[role="alert"] h1')).toBe(shown);
    await press(page, 'Back to course');
    expect(page.router.url).toBe(`/app/community/${C}/course/${K}`);
  });

  it('marks the lesson complete once however often it is pressed, and back again', async () => {
    const page = await opened(L1);
    await press(page, 'Mark as Complete');
    expect(find(page, 'button', 'Mark as Complete')!.hasAttribute('disabled')).toBe(true);
    find(page, 'button', 'Mark as Complete')!.click();
    page.backend
      .expectOne((request) => request.method === 'POST' && request.url === `${LESSONS}/${L1}/complete`)
      .flush({ success: true });
    await page.settle();
    expect(find(page, 'button', '✓ Completed')).toBeDefined();
    expect(page.element.querySelector('app-dialog')).toBeNull();

    await press(page, '✓ Completed');
    page.backend
      .expectOne((request) => request.method === 'DELETE' && request.url === `${LESSONS}/${L1}/complete`)
      .flush({ success: true });
    await page.settle();
    expect(find(page, 'button', 'Mark as Complete')?.hasAttribute('disabled')).toBe(false);
  });

  it.each<[string, number, object]>([
    ['a refusal', 200, { success: false, message: 'No.' }],
    ['a failure', 500, {}],
  ])('after %s the flag stays and the button comes back', async (_, status, body) => {
    const page = await opened(L1);
    await press(page, 'Mark as Complete');
    page.backend.expectOne(`${LESSONS}/${L1}/complete`).flush(body, { status, statusText: 'X' });
    await page.settle();
    expect(find(page, 'button', 'Mark as Complete')?.hasAttribute('disabled')).toBe(false);
    expect(page.element.querySelector('[role="alert"]')).toBeNull();
  });

  it('celebrates the last open lesson with a certificate from the route community and shares the public site', async () => {
    const fakes: Fakes = { made: [], opened: [] };
    const page = await opened(L3, course([L1, L2]), fakes);
    await press(page, 'Mark as Complete');
    page.backend.expectOne(`${LESSONS}/${L3}/complete`).flush({ success: true });
    await page.settle();

    expect(page.text('app-dialog h2')).toBe('Course Completed!');
    expect(page.text('.celebration .course-name')).toBe('Notes on the Engine');
    await press(page, 'Download Certificate');
    await press(page, 'Share on X');
    await press(page, 'Share on LinkedIn');
    expect(fakes.made).toEqual([
      {
        memberName: 'Member',
        courseTitle: 'Notes on the Engine',
        communityName: 'Analytical Engines',
        instructorName: 'Charles Babbage',
        completionDate: completionDate(null),
      },
    ]);
    const site = new URL(settings.publicSiteOrigin).origin;
    expect(fakes.opened).toEqual([
      `https://x.com/intent/post?${new URLSearchParams({ text: 'I just completed "Notes on the Engine"! 🎓', url: site })}`,
      `https://www.linkedin.com/sharing/share-offsite/?${new URLSearchParams({ url: site })}`,
    ]);
    expect(fakes.opened.some((url) => url.includes(encodeURIComponent(location.origin)))).toBe(false);

    await press(page, 'Continue Browsing');
    expect(page.element.querySelector('app-dialog')).toBeNull();
  });

  it('lists the course in order, marks the current lesson and opens the chosen one', async () => {
    const page = await opened(L2, course([L1]));
    await press(page, 'Lesson list');
    expect(page.text('app-dialog h2')).toBe('Notes on the Engine');
    expect(texts(page, 'app-dialog .row-title')).toEqual(['Part 1', 'Part 2', 'Part 3']);
    expect(texts(page, 'app-dialog .number')).toEqual(['✓Completed:', '2', '3']);
    expect(page.element.querySelector('app-dialog [aria-current="page"]')?.textContent).toContain('Part 2');
    page.element.querySelectorAll<HTMLButtonElement>('app-dialog .row')[2].click();
    await page.settle();
    expect(page.router.url).toBe(`/app/community/${C}/course/${K}/lesson/${L3}`);
    expect(page.element.querySelector('app-dialog')).toBeNull();
  });
});
