import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { StorageService } from '../storage/storage-service';
import { Button } from '../controls/button/button';
import { MainLandmark } from '../controls/main-landmark';

/** One onboarding slide. */
interface Slide {
  readonly icon: string;
  readonly title: string;
  readonly subtitle: string;
  readonly description: string;
}

/** The three slides, in order. */
export const ONBOARDING_SLIDES: readonly Slide[] = [
  {
    icon: '🏠',
    title: 'Welcome to Cloverhub',
    subtitle: 'Your community, all in one place',
    description:
      'Join communities built by your favorite creators. Access exclusive posts, courses, events, chat rooms, and more — all from one app.',
  },
  {
    icon: '🎓',
    title: 'Learn & Grow',
    subtitle: 'Courses, podcasts, and live events',
    description:
      'Dive into structured courses, listen to exclusive podcasts, watch video libraries, and attend live events — all created by the people you follow.',
  },
  {
    icon: '💬',
    title: 'Connect & Chat',
    subtitle: 'Real conversations with real people',
    description:
      'Join topic-based chat rooms, send direct messages, and engage in a feed with the community. Your voice matters here.',
  },
];

/** The first-run slides of the mobile shell. */
@Component({
  selector: 'app-onboarding',
  imports: [Button, MainLandmark],
  templateUrl: './onboarding-page.html',
  styleUrl: './onboarding-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'onboarding' },
})
export class OnboardingPage {
  private readonly storage = inject(StorageService);
  private readonly router = inject(Router);

  protected readonly slides = ONBOARDING_SLIDES;
  protected readonly currentIndex = signal(0);
  protected readonly slide = computed(() => this.slides[this.currentIndex()]!);
  protected readonly isLast = computed(() => this.currentIndex() === this.slides.length - 1);

  protected next(): void {
    if (this.isLast()) this.finish();
    else this.currentIndex.update((index) => index + 1);
  }

  protected back(): void {
    this.currentIndex.update((index) => Math.max(0, index - 1));
  }

  protected finish(): void {
    this.storage.set('onboarding_completed', 'true');
    void this.router.navigateByUrl('/login');
  }
}
