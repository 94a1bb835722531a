import { Injectable, computed, inject, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { errorMessage } from '../../../api/records/api-result';
import { Course, CourseResult } from '../../../api/records/course';
import { routeCommunityName } from '../shared/route-community';

export const COURSE_NOT_FOUND = 'Course not found';
export const COURSE_LOAD_FAILED = 'Failed to load course';

/** The course page's course and the name of its community; one per page. */
@Injectable()
export class CourseViewState {
  private readonly api = inject(ApiService);
  private loads = new Subscription();

  readonly course = signal<Course | null>(null);
  /** Why the course could not be shown; null while loading or shown. */
  readonly error = signal<string | null>(null);
  readonly loading = computed(() => !this.course() && !this.error());
  readonly communityName = signal<string | null>(null);

  /** Loads the course the route names; answers for an earlier address are dropped. */
  open(communityId: string, courseId: string): void {
    this.loads.unsubscribe();
    this.loads = new Subscription();
    this.course.set(null);
    this.error.set(null);
    this.communityName.set(null);
    this.loads.add(
      this.api.getMemberCourse(communityId, courseId).subscribe({
        next: (answer: CourseResult) => {
          if (answer.success && answer.course) this.course.set(answer.course);
          else this.error.set(answer.message || COURSE_NOT_FOUND);
        },
        error: (error: unknown) => this.error.set(errorMessage(error, COURSE_LOAD_FAILED)),
      }),
    );
    this.loads.add(routeCommunityName(this.api, communityId).subscribe((name) => this.communityName.set(name)));
  }
}
