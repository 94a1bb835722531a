import { Course, CourseLesson } from '../../../api/records/course';

/** A lesson of a course's outline, open and without a video unless changed. */
export function outlineLesson(id: string, sortOrder: number, change: Partial<CourseLesson> = {}): CourseLesson {
  return { id, title: `Lesson ${id}`, sortOrder, videoStatus: 0, isCompleted: false, ...change };
}

/** A course as a member opens it: nothing taken yet, and no lessons unless given. */
export function memberCourse(change: Partial<Course> = {}): Course {
  return {
    id: 'course',
    title: 'Notes on the Engine',
    progressPercent: 0,
    isCompleted: false,
    completedLessonIds: [],
    lessonGroups: [],
    lessons: [],
    resources: [],
    ...change,
  };
}
