import { Injectable, computed, inject, signal } from '@angular/core';
import { Subscription, catchError, of } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { ApiResult, errorMessage } from '../../../api/records/api-result';
import { Course, CourseLesson, Lesson, LessonResult } from '../../../api/records/course';
import { flatLessons } from '../course-rules';
import { finishesCourse, withCompletion } from '../lesson-rules';
import { routeCommunityName } from '../shared/route-community';

export const LESSON_NOT_FOUND = 'Lesson not found';
export const LESSON_LOAD_FAILED = 'Failed to load lesson';

/** The lesson page's lesson, its course's order and the member's completion; one per page. */
@Injectable()
export class LessonViewState {
  private readonly api = inject(ApiService);
  private loads = new Subscription();
  private communityId = '';
  private namedCommunity = '';

  readonly lesson = signal<Lesson | null>(null);
  /** Why the lesson could not be shown; null while loading or shown. */
  readonly error = signal<string | null>(null);
  readonly loading = computed(() => !this.lesson() && !this.error());
  /** The lesson's course; null while loading and when it could not be loaded. */
  readonly course = signal<Course | null>(null);
  /** The course's lessons in the order they are taken, with the member's completion. */
  readonly flat = signal<readonly CourseLesson[]>([]);
  readonly communityName = signal<string | null>(null);
  /** A completion change is on its way to the service. */
  readonly toggling = signal(false);
  /** The course has just been finished here. */
  readonly celebrating = signal(false);

  /** Loads the lesson and its course together; answers for an earlier address are dropped. */
  open(communityId: string, courseId: string, lessonId: string): void {
    this.loads.unsubscribe();
    this.loads = new Subscription();
    this.communityId = communityId;
    this.lesson.set(null);
    this.error.set(null);
    this.course.set(null);
    this.flat.set([]);
    this.toggling.set(false);
    this.celebrating.set(false);
    this.loads.add(
      this.api.getMemberLesson(communityId, lessonId).subscribe({
        next: (answer: LessonResult) => {
          if (answer.success && answer.lesson) this.lesson.set(answer.lesson);
          else this.error.set(answer.message || LESSON_NOT_FOUND);
        },
        error: (error: unknown) => this.error.set(errorMessage(error, LESSON_LOAD_FAILED)),
      }),
    );
    // The page stands without its course: it then has no order, counter or neighbours.
    this.loads.add(
      this.api
        .getMemberCourse(communityId, courseId)
        .pipe(catchError(() => of(null)))
        .subscribe((answer) => {
          if (!answer?.success || !answer.course) return;
          this.course.set(answer.course);
          this.flat.set(flatLessons(answer.course));
        }),
    );
    if (communityId !== this.namedCommunity) {
      this.namedCommunity = communityId;
      this.communityName.set(null);
      // Kept across lessons of the same community; its own subscription outlives a lesson change.
      routeCommunityName(this.api, communityId).subscribe((name) => {
        if (this.namedCommunity === communityId) this.communityName.set(name);
      });
    }
  }

  /** Marks the lesson complete or not; a second press while one is on its way is ignored. */
  toggleCompletion(): void {
    const lesson = this.lesson();
    if (!lesson || this.toggling()) return;
    const done = !lesson.isCompleted;
    const request = done
      ? this.api.markLessonComplete(this.communityId, lesson.id)
      : this.api.unmarkLessonComplete(this.communityId, lesson.id);
    this.toggling.set(true);
    this.loads.add(
      request.subscribe({
        next: (answer: ApiResult) => {
          this.toggling.set(false);
          if (answer.success) this.completed(lesson, done);
        },
        // The flag stays as it was; the button is simply offered again.
        error: () => this.toggling.set(false),
      }),
    );
  }

  closeCelebration(): void {
    this.celebrating.set(false);
  }

  private completed(lesson: Lesson, done: boolean): void {
    this.lesson.set({ ...lesson, isCompleted: done });
    const after = withCompletion(this.flat(), lesson.id, done);
    this.flat.set(after);
    if (finishesCourse(after, lesson.id, done)) this.celebrating.set(true);
  }
}
