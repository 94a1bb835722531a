import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  computed,
  effect,
  inject,
  input,
  signal,
  untracked,
} from '@angular/core';
import { ActivatedRoute, Router, RouterLink } from '@angular/router';
import { Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { Event as CommunityEvent } from '../../api/records/event';
import { Badge } from '../../foundation/controls/badge/badge';
import { Button } from '../../foundation/controls/button/button';
import { RichText } from '../../foundation/rich-text/rich-text';
import { backQuery, communityCommands, eventShareUrl, readEventsReturn } from './event-links';
import { EventOutcome, eventAnswer, eventFailure, eventPageFacts, lookupKind } from './event-view-rules';
import { CopyNotice } from '../../foundation/clipboard/copy-notice';

/** One event of a community: when it is, who may come, how it repeats and what it is about. */
@Component({
  selector: 'app-event-view',
  imports: [Badge, Button, RichText, RouterLink],
  templateUrl: './event-view-page.html',
  styleUrls: ['./event-date-block.css', './event-view-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'event-view' },
})
export class EventViewPage {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);

  /** The community's id or slug, from the route. */
  readonly id = input('');
  /** The event's id or slug, from the route. */
  readonly eventId = input('');

  protected readonly event = signal<CommunityEvent | null>(null);
  protected readonly error = signal<string | null>(null);
  protected readonly loading = signal(false);
  private readonly notice = new CopyNotice();
  protected readonly copied = this.notice.copied;
  protected readonly now = signal(new Date());
  protected readonly facts = computed(() => {
    const event = this.event();
    return event ? eventPageFacts(event, this.now()) : null;
  });
  /** The events tab as the event was opened from it; read once, kept for the way back. */
  protected readonly returnQuery = backQuery(readEventsReturn(inject(ActivatedRoute).snapshot.queryParamMap));
  protected readonly backCommands = computed(() => communityCommands(this.id()));

  private request: Subscription | null = null;

  constructor() {
    effect(() => {
      const [community, event] = [this.id(), this.eventId()];
      untracked(() => this.load(community, event));
    });
    inject(DestroyRef).onDestroy(() => this.request?.unsubscribe());
  }

  protected back(): void {
    void this.router.navigate(this.backCommands(), { queryParams: this.returnQuery });
  }

  protected async copyLink(): Promise<void> {
    const event = this.event();
    if (!event) return;
    if (!(await this.notice.copy(eventShareUrl(this.id(), event.id)))) {
      console.error('[Events] copying the link failed');
    }
  }

  private load(community: string, eventId: string): void {
    // A late answer for the event shown before must not replace this one.
    this.request?.unsubscribe();
    this.event.set(null);
    this.error.set(null);
    if (!community || !eventId) return;
    this.loading.set(true);
    const answer =
      lookupKind(community, eventId) === 'id'
        ? this.api.getEvent(community, eventId)
        : this.api.getEventBySlug(community, eventId);
    this.request = answer.subscribe({
      next: (result) => this.show(eventAnswer(result)),
      error: (error: unknown) => this.show(eventFailure(error)),
    });
  }

  private show(outcome: EventOutcome): void {
    this.loading.set(false);
    this.now.set(new Date());
    if (outcome.kind === 'event') this.event.set(outcome.event);
    else this.error.set(outcome.message);
  }
}
