import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  effect,
  inject,
  input,
  output,
  untracked,
} from '@angular/core';
import { Router } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { Event as CommunityEvent } from '../../api/records/event';
import { EventsLink } from '../../community/home/home-link';
import { HomePayload } from '../../community/home/home-record';
import { VisitTickets } from '../../community/home/visit-tickets';
import { InfiniteScrollDirective } from '../../foundation/infinite-scroll/infinite-scroll';
import { EventCard } from './event-card';
import { eventPageCommands } from './event-links';
import { EventsMonth } from './events-month';
import { EventsTabState, EventsView } from './events-tab-state';

/** The events tab of a community's home: a paged list or a month calendar. */
@Component({
  selector: 'app-events-tab',
  imports: [EventCard, EventsMonth, InfiniteScrollDirective],
  templateUrl: './events-tab.html',
  styleUrl: './events-tab.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class EventsTab {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly tickets = new VisitTickets();

  readonly home = input.required<HomePayload>();
  /** How a link asked the tab to open; a new link while the tab is shown is followed too. */
  readonly link = input<EventsLink | null>(null);
  /** A locked event was chosen: the page shows the plans. */
  readonly locked = output<void>();

  /** One instant for every label of a visit, so the cards agree with each other. */
  protected readonly now = new Date();
  protected readonly state = new EventsTabState(
    {
      feed: (page) => this.api.getCommunityEventsFeed(this.home().id, page),
      month: (year, month) => this.api.getCommunityEventsForMonth(this.home().id, year, month),
      visit: () => {
        const ticket = this.tickets.issue('events');
        return () => this.tickets.holds(ticket, 'events');
      },
    },
    this.now,
  );

  constructor() {
    let shown: HomePayload | null = null;
    let followed: EventsLink | null = null;
    effect(() => {
      const home = this.home();
      const link = this.link();
      untracked(() => {
        // A new payload (another community, or the same one loaded again) starts the tab over.
        if (home !== shown) {
          shown = home;
          this.tickets.start(home.id);
          this.state.open((home.events ?? []) as readonly CommunityEvent[], home.eventCount ?? 0, link);
        } else if (link !== followed) {
          this.state.follow(link);
        }
        followed = link;
      });
    });
    inject(DestroyRef).onDestroy(() => {
      // Answers still on their way belong to a tab no longer shown.
      this.tickets.start('');
      this.state.stop();
    });
  }

  protected setView(view: EventsView): void {
    if (view !== this.state.view()) this.state.setView(view);
  }

  protected openEvent(event: CommunityEvent): void {
    void this.router.navigate(eventPageCommands(this.home().id, event.id), { queryParams: this.state.query() });
  }
}
