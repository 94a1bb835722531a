import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { NgTemplateOutlet } from '@angular/common';
import { RouterLink } from '@angular/router';
import { CourseSummary } from '../../../api/records/course';
import { HomePayload } from '../../../community/home/home-record';
import { communityUrl } from '../../../community/explore/join-rules';
import { Badge } from '../../../foundation/controls/badge/badge';
import { imageSrc } from '../../../realtime/chat-room/message-rules/safe-addresses';
import { cardGradient, countText, progressShare } from '../course-rules';

/** A course card as drawn: the summary with what its cover and progress bar need. */
interface CourseCard {
  readonly course: CourseSummary;
  readonly link: readonly string[];
  readonly cover: string | null;
  readonly gradient: string;
  readonly lessons: string;
  /** Filled share of the progress bar; null when there is none to show. */
  readonly progress: number | null;
}

/** The courses of a community home: a card each, in the payload's order. */
@Component({
  selector: 'app-home-courses-tab',
  imports: [Badge, NgTemplateOutlet, RouterLink],
  templateUrl: './home-courses-tab.html',
  styleUrls: ['../shared/progress-bar.css', './home-courses-tab.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class HomeCoursesTab {
  readonly home = input.required<HomePayload>();
  /** A locked course was chosen; the page then offers its plans. */
  readonly locked = output<void>();

  protected readonly cards = computed(() => {
    const home = this.home();
    // The home record types only what choosing the tab needs; the service sends whole summaries.
    const courses = (home.courses ?? []) as readonly CourseSummary[];
    return courses.map((course, position): CourseCard => ({
      course,
      link: [communityUrl(home.id), 'course', course.id],
      cover: imageSrc(course.thumbnailUrl),
      gradient: cardGradient(course.heroColor, position),
      lessons: countText(course.lessonCount ?? 0, 'lesson'),
      progress:
        !course.isLocked && (course.completedLessonCount ?? 0) > 0
          ? progressShare(course.completedLessonCount, course.lessonCount)
          : null,
    }));
  });
}
