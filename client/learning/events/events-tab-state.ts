import { signal } from '@angular/core';
import { EventsLink } from '../../community/home/home-link';
import { Event as CommunityEvent } from '../../api/records/event';
import { EventsFeed, FeedRequest } from './events-feed';
import { MonthEvents, MonthRequest } from './month-events';
import { CalendarMonth, monthOf, stepMonth } from './month-grid';

export type EventsView = 'list' | 'month';

/** Where the tab's loads go, and whether an answer still belongs to what is shown. */
export interface EventsSource {
  readonly feed: FeedRequest;
  readonly month: MonthRequest;
  /** Called as a load starts; the check it returns tells whether that load's answer still counts. */
  readonly visit: () => () => boolean;
}

/** The query an event page is opened with, so that its way back finds the same view and month. */
export interface EventsQuery {
  readonly eventsView: EventsView;
  readonly calYear?: number;
  readonly calMonth?: number;
}

/** The events tab: the paged list, the month calendar and the day chosen in it. */
export class EventsTabState {
  readonly view = signal<EventsView>('list');
  readonly feed = new EventsFeed();
  readonly month: MonthEvents;
  /** The day of the shown month whose panel is open. */
  readonly selectedDay = signal<number | null>(null);

  constructor(
    private readonly source: EventsSource,
    now = new Date(),
  ) {
    this.month = new MonthEvents(monthOf(now));
  }

  /** Starts with the payload's first page and opens the view and month a link asked for. */
  open(first: readonly CommunityEvent[], total: number, link: EventsLink | null): void {
    this.feed.reset(first, total);
    this.follow(link);
  }

  /** A link to the events tab while it is shown: its view and month replace the current ones. */
  follow(link: EventsLink | null): void {
    if (!link) return;
    if (link.month) this.month.shown.set(link.month);
    this.setView(link.view);
  }

  setView(view: EventsView): void {
    this.view.set(view);
    this.selectedDay.set(null);
    if (view === 'month') this.month.load(this.source.month, this.source.visit());
  }

  step(step: -1 | 1): void {
    this.selectedDay.set(null);
    this.month.show(stepMonth(this.month.shown(), step), this.source.month, this.source.visit());
  }

  loadMore(): void {
    this.feed.loadMore(this.source.feed, this.source.visit());
  }

  /** Choosing the selected day again closes its panel. */
  chooseDay(day: number): void {
    this.selectedDay.update((selected) => (selected === day ? null : day));
  }

  closeDay(): void {
    this.selectedDay.set(null);
  }

  /** The query for an event opened from the view now shown. */
  query(): EventsQuery {
    if (this.view() === 'list') return { eventsView: 'list' };
    const shown: CalendarMonth = this.month.shown();
    return { eventsView: 'month', calYear: shown.year, calMonth: shown.month };
  }

  stop(): void {
    this.month.stop();
  }
}
