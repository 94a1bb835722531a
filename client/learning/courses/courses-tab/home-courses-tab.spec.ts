import { TestBed } from '@angular/core/testing';
import { provideRouter } from '@angular/router';
import { CourseSummary } from '../../../api/records/course';
import { HomePayload } from '../../../community/home/home-record';
import { settings } from '../../../foundation/settings/settings';
import { HomeCoursesTab } from './home-courses-tab';

const C = '11111111-1111-4111-8111-111111111111';
const FILES = settings.apiUrl.replace(/\/api$/, '');

const course = (id: string, change: Partial<CourseSummary> = {}): CourseSummary => ({
  id,
  title: `Course ${id}`,
  description: `About ${id}`,
  isFree: true,
  isLocked: false,
  isCompleted: false,
  lessonCount: 4,
  completedLessonCount: 0,
  ...change,
});

async function render(courses: CourseSummary[]) {
  TestBed.configureTestingModule({ providers: [provideRouter([])] });
  const fixture = TestBed.createComponent(HomeCoursesTab);
  fixture.componentRef.setInput('home', { id: C, name: 'Engines', courses } as HomePayload);
  await fixture.whenStable();
  const element = fixture.nativeElement as HTMLElement;
  const cards = [...element.querySelectorAll<HTMLElement>('.card')];
  return { fixture, element, cards };
}

/** What a screen reader says of a card: its texts in order, leaving out what is hidden from it. */
const text = (node: Element) =>
  [...node.querySelectorAll('*')]
    .filter((leaf) => leaf.children.length === 0 && !leaf.closest('[aria-hidden="true"]'))
    .map((leaf) => leaf.textContent?.trim())
    .filter(Boolean)
    .join(' ');

describe('HomeCoursesTab', () => {
  it('draws a card per course in the given order, each opening its course page', async () => {
    const { cards } = await render([course('a'), course('b', { isFree: false, lessonCount: 1 })]);
    expect(cards.map((card) => card.getAttribute('href'))).toEqual([
      `/app/community/${C}/course/a`,
      `/app/community/${C}/course/b`,
    ]);
    expect(text(cards[0])).toBe('Free Course a About a 4 lessons');
    expect(text(cards[1])).toBe('Premium Course b About b 1 lesson');
  });

  it('keeps a locked course closed: no description, no progress, and a choice leads to the plans', async () => {
    const { fixture, cards } = await render([course('a', { isLocked: true, isFree: false, completedLessonCount: 2 })]);
    let locked = 0;
    fixture.componentInstance.locked.subscribe(() => (locked += 1));
    expect(cards[0].tagName).toBe('BUTTON');
    expect(text(cards[0])).toBe('Premium Locked Course a 4 lessons');
    cards[0].click();
    expect(locked).toBe(1);
  });

  it.each<[string, Partial<CourseSummary>, string | null]>([
    ['no lesson done', { completedLessonCount: 0 }, null],
    ['one of four done', { completedLessonCount: 1 }, '25%'],
    ['all done', { completedLessonCount: 4, isCompleted: true }, '100%'],
  ])('progress with %s', async (_, change, width) => {
    const { element } = await render([course('a', change)]);
    expect(element.querySelector<HTMLElement>('.fill')?.style.width ?? null).toBe(width);
    expect(!!element.querySelector('.mark')).toBe(!!change.isCompleted);
  });

  it.each<[string, Partial<CourseSummary>, string | null, string]>([
    ['a stored picture', { thumbnailUrl: `${FILES}/uploads/a.png` }, `${FILES}/uploads/a.png`, ''],
    ['a picture from elsewhere', { thumbnailUrl: 'https://elsewhere.example/a.png' }, null, ''],
    ['its colour', { heroColor: '#5865f2' }, null, 'linear-gradient(135deg, rgb(88, 101, 242), rgb(48, 61, 202))'],
  ])('a cover with %s', async (_, change, picture, gradient) => {
    const { element } = await render([course('a', change)]);
    expect(element.querySelector('img')?.getAttribute('src') ?? null).toBe(picture);
    if (gradient) expect(element.querySelector<HTMLElement>('.cover')!.style.background).toBe(gradient);
  });
});
