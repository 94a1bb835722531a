import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  computed,
  effect,
  inject,
  input,
  signal,
  untracked,
} from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { communityUrl } from '../../../community/explore/join-rules';
import { Button } from '../../../foundation/controls/button/button';
import { Dialog } from '../../../foundation/controls/dialog/dialog';
import { RichText } from '../../../foundation/rich-text/rich-text';
import { AuthService } from '../../../foundation/session/auth-service';
import { playbackUrl } from '../../../realtime/chat-room/message-rules/safe-addresses';
import { courseCertificate } from '../certificate/certificate-input';
import { VIDEO_READY } from '../course-rules';
import { lessonPlace } from '../lesson-rules';
import { publicAddress, shareText } from '../share-links';
import { CertificateActions } from '../shared/certificate-actions';
import { CourseResources } from '../shared/course-resources';
import { LessonViewState } from './lesson-view-state';

/** One lesson of a course: its video, text and downloads, completion, and the way on. */
@Component({
  selector: 'app-lesson-view',
  imports: [Button, Dialog, RichText, RouterLink, CertificateActions, CourseResources],
  providers: [LessonViewState],
  templateUrl: './lesson-view-page.html',
  styleUrls: ['../shared/course-pages.css', '../shared/progress-bar.css', './lesson-view-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'lesson-view' },
})
export class LessonViewPage {
  protected readonly state = inject(LessonViewState);
  private readonly router = inject(Router);
  private readonly auth = inject(AuthService);
  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef);

  /** The community's id, from the route. */
  readonly id = input('');
  readonly courseId = input('');
  readonly lessonId = input('');

  protected readonly listOpen = signal(false);

  protected readonly place = computed(() => lessonPlace(this.state.flat(), this.lessonId()));
  protected readonly video = computed(() => {
    const lesson = this.state.lesson();
    return lesson?.videoStatus === VIDEO_READY ? playbackUrl(lesson.muxPlaybackId) : null;
  });
  protected readonly courseLink = computed(() => [communityUrl(this.id()), 'course', this.courseId()]);
  // Completed just now, on this page: the certificate carries today's date.
  protected readonly certificate = computed(() =>
    courseCertificate(this.state.course() ?? { title: '' }, this.auth.user(), this.state.communityName(), null),
  );
  protected readonly shareText = computed(() => shareText(this.state.course()?.title ?? '', true));
  protected readonly appAddress = publicAddress();

  constructor() {
    effect(() => {
      const [community, course, lesson] = [this.id(), this.courseId(), this.lessonId()];
      untracked(() => {
        this.listOpen.set(false);
        if (community && course && lesson) this.state.open(community, course, lesson);
      });
    });
    effect(() => {
      // A new lesson starts at its top, not where the previous one was left.
      if (this.state.lesson()) untracked(() => this.host.nativeElement.scrollTo?.({ top: 0 }));
    });
  }

  protected lessonLink(lessonId: string): string[] {
    return [...this.courseLink(), 'lesson', lessonId];
  }

  protected back(): void {
    void this.router.navigate(this.courseLink());
  }

  protected choose(lessonId: string): void {
    this.listOpen.set(false);
    void this.router.navigate(this.lessonLink(lessonId));
  }
}
