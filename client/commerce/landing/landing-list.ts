import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';
import { FALLBACK_GRADIENTS } from '../../community/presentation/community-look';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { COURSE_GRADIENT_COUNT, LandingItem, countOf, eventWhen } from './landing-items';

/** A choice in a list: locked items lead to the plans, open ones to their member page. */
export interface LandingChoice {
  readonly locked: boolean | undefined;
  readonly path: string[];
}

/** The landing page's courses, file folders, chat rooms or events, each as the visitor sees it. */
@Component({
  selector: 'app-landing-list',
  templateUrl: './landing-list.html',
  styleUrl: './landing-list.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class LandingList {
  readonly kind = input.required<'courses' | 'files' | 'chat' | 'events'>();
  readonly items = input.required<readonly LandingItem[]>();
  readonly opened = output<LandingChoice>();

  protected readonly countOf = countOf;
  protected readonly eventWhen = eventWhen;
  protected readonly imageSrc = imageSrc;

  protected courseCover(position: number): string {
    return FALLBACK_GRADIENTS[position % COURSE_GRADIENT_COUNT];
  }

  protected isPast(event: LandingItem): boolean {
    return !!event.eventDateUtc && new Date(event.eventDateUtc).getTime() <= Date.now();
  }
}
