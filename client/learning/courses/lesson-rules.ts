import { CourseLesson } from '../../api/records/course';

/** A neighbour lesson with its 1-based number in the course. */
export interface NumberedLesson {
  readonly lesson: CourseLesson;
  readonly number: number;
}

/**
 * Where a lesson stands in its course's order. A lesson the order does not hold (its course did
 * not load, or the lesson is not among the course's published lessons) has no position and no
 * neighbours: counting it as the first lesson would show a wrong counter and wrong neighbours.
 */
export interface LessonPlace {
  /** 1-based; null when the lesson is not in the order. */
  readonly number: number | null;
  readonly total: number;
  readonly previous: NumberedLesson | null;
  readonly next: NumberedLesson | null;
}

export function lessonPlace(flat: readonly CourseLesson[], lessonId: string): LessonPlace {
  const index = flat.findIndex((lesson) => lesson.id === lessonId);
  if (index < 0) return { number: null, total: flat.length, previous: null, next: null };
  const at = (i: number): NumberedLesson | null => (flat[i] ? { lesson: flat[i], number: i + 1 } : null);
  return { number: index + 1, total: flat.length, previous: at(index - 1), next: at(index + 1) };
}

/** The order with one lesson's completion changed. */
export function withCompletion(flat: readonly CourseLesson[], lessonId: string, done: boolean): CourseLesson[] {
  return flat.map((lesson) => (lesson.id === lessonId ? { ...lesson, isCompleted: done } : lesson));
}

/**
 * Whether completing this lesson finished the course: it must be one of the course's lessons,
 * and every lesson of the course must now be complete. Un-completing never finishes one.
 */
export function finishesCourse(after: readonly CourseLesson[], lessonId: string, done: boolean): boolean {
  return done && after.some((lesson) => lesson.id === lessonId) && after.every((lesson) => lesson.isCompleted);
}
