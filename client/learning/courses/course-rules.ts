import { FALLBACK_GRADIENTS } from '../../community/presentation/community-look';
import { Course, CourseLesson } from '../../api/records/course';

/** The video state of a lesson whose video plays. */
export const VIDEO_READY = 3;

/** The cover colour of a course page without its own. */
export const DEFAULT_HERO_COLOR = '#5865f2';
/** How much darker, per colour channel, a card's gradient ends than its colour. */
const GRADIENT_DARKEN = 40;
const HEX_COLOR = /^#([0-9a-f]{6})$/i;

/** "1 lesson", "3 lessons": the singular only for exactly one. */
export function countText(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}

/**
 * A course card's cover without a picture: its colour running into a darker shade, else a
 * fallback gradient chosen by the card's position. A colour that is not "#rrggbb" counts as none,
 * so stored text never reaches the style.
 */
export function cardGradient(heroColor: string | null | undefined, position: number): string {
  const hex = HEX_COLOR.exec(heroColor ?? '')?.[1];
  if (!hex) return FALLBACK_GRADIENTS[(position + 10) % FALLBACK_GRADIENTS.length];
  const darker = [0, 2, 4]
    .map((at) => Math.max(0, parseInt(hex.slice(at, at + 2), 16) - GRADIENT_DARKEN))
    .map((channel) => channel.toString(16).padStart(2, '0'))
    .join('');
  return `linear-gradient(135deg, #${hex.toLowerCase()}, #${darker})`;
}

/** The cover colour of a course page: its own when it is one, else the product's. */
export function heroColor(color: string | null | undefined): string {
  return color && HEX_COLOR.test(color) ? color : DEFAULT_HERO_COLOR;
}

/** The filled share of a progress bar, from 0 to 1; nothing is filled for an empty course. */
export function progressShare(done: number | null | undefined, total: number | null | undefined): number {
  if (!total || total <= 0 || !done || done <= 0) return 0;
  return Math.min(1, done / total);
}

const bySortOrder = (lessons: readonly CourseLesson[] | undefined) =>
  [...(lessons ?? [])].sort((a, b) => (a.sortOrder ?? 0) - (b.sortOrder ?? 0));

/**
 * The order in which a course is taken: each section in turn, its lessons by sort order, then
 * the lessons outside sections. Each lesson carries the viewer's completion, from either source
 * the service gives it in.
 */
export function flatLessons(course: Course): CourseLesson[] {
  const done = new Set(course.completedLessonIds ?? []);
  return [
    ...(course.lessonGroups ?? []).flatMap((section) => bySortOrder(section.lessons)),
    ...bySortOrder(course.lessons),
  ].map((lesson) => ({ ...lesson, isCompleted: !!lesson.isCompleted || done.has(lesson.id) }));
}

/** What the course page offers above its outline. */
export type CourseAction =
  | { readonly kind: 'none' }
  | { readonly kind: 'locked' }
  | { readonly kind: 'completed' }
  | { readonly kind: 'start' | 'continue'; readonly lessonId: string };

export function courseAction(course: Course): CourseAction {
  const flat = flatLessons(course);
  if (flat.length === 0) return { kind: 'none' };
  if (course.isLocked) return { kind: 'locked' };
  if (course.isCompleted) return { kind: 'completed' };
  if ((course.progressPercent ?? 0) > 0) {
    const next = flat.find((lesson) => !lesson.isCompleted) ?? flat[0];
    return { kind: 'continue', lessonId: next.id };
  }
  return { kind: 'start', lessonId: flat[0].id };
}

/** The figures of a course's statistics strip. */
export interface CourseFigures {
  readonly lessons: number;
  /** Sections with at least one lesson. */
  readonly sections: number;
  /** Lessons whose video is ready. */
  readonly videos: number;
  /** Seconds of video in all. */
  readonly seconds: number;
}

export function courseFigures(course: Course): CourseFigures {
  const flat = flatLessons(course);
  return {
    lessons: flat.length,
    sections: (course.lessonGroups ?? []).filter((section) => (section.lessons ?? []).length > 0).length,
    videos: flat.filter((lesson) => lesson.videoStatus === VIDEO_READY).length,
    seconds: flat.reduce((sum, lesson) => sum + Math.max(0, lesson.videoDuration ?? 0), 0),
  };
}

/**
 * A course's length: "1h 5m" from an hour on, else "12 min". The seconds are rounded up to
 * whole minutes once, before the split, so the minutes never reach 60.
 */
export function totalDuration(seconds: number): string {
  const minutes = Math.ceil(Math.max(0, seconds) / 60);
  if (minutes < 60) return `${minutes} min`;
  return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
}

/** A lesson's length as "m:ss", rounded to whole seconds before the split; empty without one. */
export function lessonDuration(seconds: number | null | undefined): string {
  if (!seconds || seconds <= 0) return '';
  const whole = Math.round(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}
