import { NgTemplateOutlet } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, effect, inject, input, signal, untracked } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { CourseLesson } from '../../../api/records/course';
import { communityUrl, planChoiceUrl } from '../../../community/explore/join-rules';
import { Badge } from '../../../foundation/controls/badge/badge';
import { Button } from '../../../foundation/controls/button/button';
import { AuthService } from '../../../foundation/session/auth-service';
import { imageSrc } from '../../../realtime/chat-room/message-rules/safe-addresses';
import { courseCertificate } from '../certificate/certificate-input';
import {
  VIDEO_READY,
  countText,
  courseAction,
  courseFigures,
  heroColor,
  lessonDuration,
  totalDuration,
} from '../course-rules';
import { publicCourseAddress, shareText } from '../share-links';
import { CertificateActions } from '../shared/certificate-actions';
import { CourseResources } from '../shared/course-resources';
import { CourseViewState } from './course-view-state';

/** A row of the outline: the lesson with its number within its block. */
interface OutlineRow {
  readonly lesson: CourseLesson;
  readonly number: number;
  readonly duration: string;
  readonly hasVideo: boolean;
  readonly done: boolean;
}

const rows = (lessons: readonly CourseLesson[], done: ReadonlySet<string>): OutlineRow[] =>
  lessons.map((lesson, i) => ({
    lesson,
    number: i + 1,
    done: lesson.isCompleted || done.has(lesson.id),
    duration: lessonDuration(lesson.videoDuration),
    hasVideo: lesson.videoStatus === VIDEO_READY,
  }));

/** A course's outline and the member's progress through it. */
@Component({
  selector: 'app-course-view',
  imports: [Badge, Button, NgTemplateOutlet, RouterLink, CertificateActions, CourseResources],
  providers: [CourseViewState],
  templateUrl: './course-view-page.html',
  styleUrls: ['../shared/course-pages.css', '../shared/progress-bar.css', './course-view-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'course-view' },
})
export class CourseViewPage {
  protected readonly state = inject(CourseViewState);
  private readonly router = inject(Router);
  private readonly auth = inject(AuthService);

  /** The community's id, from the route. */
  readonly id = input('');
  readonly courseId = input('');

  /** Sections the member folded; all start open. */
  protected readonly collapsed = signal<ReadonlySet<string>>(new Set());

  protected readonly action = computed(() => {
    const course = this.state.course();
    return course ? courseAction(course) : { kind: 'none' as const };
  });
  protected readonly actionLink = computed(() => {
    const action = this.action();
    return action.kind === 'start' || action.kind === 'continue' ? this.lessonLink(action.lessonId) : null;
  });
  protected readonly figures = computed(() => {
    const course = this.state.course();
    return course ? courseFigures(course) : null;
  });
  private readonly done = computed(() => new Set(this.state.course()?.completedLessonIds ?? []));
  protected readonly sections = computed(() =>
    (this.state.course()?.lessonGroups ?? [])
      .filter((section) => section.lessons.length > 0)
      .map((section) => ({
        section,
        rows: rows(section.lessons, this.done()),
        count: countText(section.lessons.length, 'lesson'),
      })),
  );
  protected readonly looseRows = computed(() => rows(this.state.course()?.lessons ?? [], this.done()));
  protected readonly cover = computed(() => ({
    color: heroColor(this.state.course()?.heroColor),
    picture: imageSrc(this.state.course()?.thumbnailUrl),
  }));
  protected readonly certificate = computed(() => {
    const course = this.state.course();
    return course
      ? courseCertificate(course, this.auth.user(), this.state.communityName(), course.completedAt ?? null)
      : null;
  });
  protected readonly shareText = computed(() => shareText(this.state.course()?.title ?? ''));
  protected readonly shareUrl = computed(() => publicCourseAddress(this.id(), this.courseId()));
  protected readonly countText = countText;
  protected readonly totalDuration = totalDuration;

  constructor() {
    effect(() => {
      const [community, course] = [this.id(), this.courseId()];
      untracked(() => {
        this.collapsed.set(new Set());
        if (community && course) this.state.open(community, course);
      });
    });
  }

  protected lessonLink(lessonId: string): string[] {
    return [communityUrl(this.id()), 'course', this.courseId(), 'lesson', lessonId];
  }

  protected toggle(sectionId: string): void {
    const next = new Set(this.collapsed());
    if (!next.delete(sectionId)) next.add(sectionId);
    this.collapsed.set(next);
  }

  protected back(): void {
    void this.router.navigate([communityUrl(this.id())], { queryParams: { tab: 'courses' } });
  }

  /** A locked course's lessons lead to the plans that open it. */
  protected showPlans(): void {
    void this.router.navigateByUrl(planChoiceUrl(this.id()));
  }
}
