import { Course, CourseLesson } from '../../api/records/course';
import { FALLBACK_GRADIENTS } from '../../community/presentation/community-look';
import {
  cardGradient,
  countText,
  courseAction,
  courseFigures,
  flatLessons,
  heroColor,
  lessonDuration,
  progressShare,
  totalDuration,
} from './course-rules';
import { memberCourse, outlineLesson } from './testing/course-fixtures';
import { finishesCourse, lessonPlace, withCompletion } from './lesson-rules';
import { resourceIcon, resourceSize } from './resource-rules';

const lesson = outlineLesson;
const course = memberCourse;

// One section listed 3, 1, 2 and two loose lessons listed 5, 4.
const outlined = (change: Partial<Course> = {}) =>
  course({
    lessonGroups: [
      { id: 'empty', title: 'Soon', lessons: [] },
      { id: 's', title: 'Basics', lessons: [lesson('c', 3), lesson('a', 1), lesson('b', 2)] },
    ],
    lessons: [lesson('e', 5), lesson('d', 4)],
    ...change,
  });

const ids = (lessons: readonly CourseLesson[]) => lessons.map((entry) => entry.id);

describe('course order', () => {
  it('takes the sections in turn, each by sort order, then the loose lessons by sort order', () => {
    expect(ids(flatLessons(outlined()))).toEqual(['a', 'b', 'c', 'd', 'e']);
  });

  it('marks lessons complete from either the lesson flag or the completed ids', () => {
    const flat = flatLessons(
      outlined({ completedLessonIds: ['b'], lessons: [lesson('d', 4, { isCompleted: true }), lesson('e', 5)] }),
    );
    expect(flat.filter((entry) => entry.isCompleted).map((entry) => entry.id)).toEqual(['b', 'd']);
  });

  it.each<[string, Partial<Course>, ReturnType<typeof courseAction>]>([
    ['no lessons', { lessonGroups: [], lessons: [] }, { kind: 'none' }],
    ['a new course', {}, { kind: 'start', lessonId: 'a' }],
    ['progress', { progressPercent: 40, completedLessonIds: ['a', 'c'] }, { kind: 'continue', lessonId: 'b' }],
    ['a finished course', { progressPercent: 100, isCompleted: true }, { kind: 'completed' }],
    ['a locked course', { isLocked: true, progressPercent: 40 }, { kind: 'locked' }],
  ])('the call to action of %s', (_, change, action) => {
    expect(courseAction(outlined(change))).toEqual(action);
  });

  it('starts in the loose lessons when no section has any', () => {
    expect(courseAction(course({ lessons: [lesson('y', 2), lesson('x', 1)] }))).toEqual({
      kind: 'start',
      lessonId: 'x',
    });
  });
});

describe('course figures', () => {
  it('counts lessons, sections with lessons, ready videos and their seconds', () => {
    const shown = outlined({
      lessons: [
        lesson('d', 4, { videoStatus: 3, videoDuration: 90 }),
        lesson('e', 5, { videoStatus: 2, videoDuration: 30 }),
      ],
    });
    expect(courseFigures(shown)).toEqual({ lessons: 5, sections: 1, videos: 1, seconds: 120 });
  });

  it.each<[number, string]>([
    [59, '1 min'],
    [60, '1 min'],
    [3599, '1h 0m'],
    [3600, '1h 0m'],
    [3601, '1h 1m'],
    [3660, '1h 1m'],
    [7199, '2h 0m'],
  ])('%d seconds in all read %s', (seconds, text) => {
    expect(totalDuration(seconds)).toBe(text);
  });

  it.each<[number | null, string]>([
    [null, ''],
    [0, ''],
    [65, '1:05'],
    [59.4, '0:59'],
    [119.6, '2:00'],
    [3600, '60:00'],
  ])('a lesson of %s seconds reads "%s"', (seconds, text) => {
    expect(lessonDuration(seconds)).toBe(text);
  });

  it.each<[number, string]>([
    [0, '0 lessons'],
    [1, '1 lesson'],
    [2, '2 lessons'],
  ])('%d reads "%s"', (count, text) => {
    expect(countText(count, 'lesson')).toBe(text);
  });
});

describe('course looks', () => {
  it.each<[string | null, number, string]>([
    ['#5865f2', 0, 'linear-gradient(135deg, #5865f2, #303dca)'],
    ['#1E2830', 0, 'linear-gradient(135deg, #1e2830, #000008)'],
    [null, 0, FALLBACK_GRADIENTS[2]],
    [null, 7, FALLBACK_GRADIENTS[1]],
    ['red; background: url(x)', 3, FALLBACK_GRADIENTS[5]],
  ])('a card coloured %s at %d', (color, position, background) => {
    expect(cardGradient(color, position)).toBe(background);
  });

  it.each<[string | null, string]>([
    ['#112233', '#112233'],
    [null, '#5865f2'],
    ['url(x)', '#5865f2'],
  ])('the page cover of %s', (color, shown) => {
    expect(heroColor(color)).toBe(shown);
  });

  it.each<[number, number, number]>([
    [0, 0, 0],
    [1, 4, 0.25],
    [3, 0, 0],
    [5, 4, 1],
  ])('%d of %d lessons fill %d of the bar', (done, total, share) => {
    expect(progressShare(done, total)).toBe(share);
  });
});

describe('a lesson in its course', () => {
  const flat = flatLessons(outlined());

  it.each<[string, number | null, string | null, string | null]>([
    ['a', 1, null, 'b'],
    ['c', 3, 'b', 'd'],
    ['e', 5, 'd', null],
    // Not in the course's order: neither first nor anywhere else.
    ['stranger', null, null, null],
  ])('%s stands at %s between %s and %s', (id, number, previous, next) => {
    const place = lessonPlace(flat, id);
    expect(place.total).toBe(5);
    expect(place.number).toBe(number);
    expect(place.previous?.lesson.id ?? null).toBe(previous);
    expect(place.next?.lesson.id ?? null).toBe(next);
  });

  it('numbers the neighbours by their place in the course', () => {
    const place = lessonPlace(flat, 'c');
    expect([place.previous?.number, place.next?.number]).toEqual([2, 4]);
  });

  const allBut = (open: string) => flat.map((entry) => ({ ...entry, isCompleted: entry.id !== open }));

  it.each<[string, readonly CourseLesson[], string, boolean, boolean]>([
    ['the last open lesson', allBut('c'), 'c', true, true],
    [
      'a lesson while another stays open',
      allBut('c').map((l) => (l.id === 'a' ? { ...l, isCompleted: false } : l)),
      'c',
      true,
      false,
    ],
    ['un-completing', allBut('c'), 'c', false, false],
    ['a lesson outside the course', allBut('none'), 'stranger', true, false],
    ['a lesson of a course that did not load', [], 'c', true, false],
  ])('%s finishes the course: %s', (_, before, id, done, finishes) => {
    expect(finishesCourse(withCompletion(before, id, done), id, done)).toBe(finishes);
  });
});

describe('resources', () => {
  it.each<[string | null, string]>([
    ['application/pdf', '📄'],
    ['text/csv', '📊'],
    ['application/vnd.ms-excel', '📊'],
    ['application/msword', '📝'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', '📝'],
    ['application/vnd.ms-powerpoint', '📊'],
    ['application/zip', '📦'],
    ['image/png', '🖼️'],
    ['audio/mpeg', '🎵'],
    ['video/mp4', '🎬'],
    ['text/plain', '📎'],
    [null, '📎'],
  ])('%s gets %s', (type, icon) => {
    expect(resourceIcon(type)).toBe(icon);
  });

  it.each<[number | null, string]>([
    [512, '512 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1048576, '1.0 MB'],
    [5 * 1048576 + 104858, '5.1 MB'],
    [null, ''],
  ])('%s bytes read "%s"', (bytes, text) => {
    expect(resourceSize(bytes)).toBe(text);
  });
});
