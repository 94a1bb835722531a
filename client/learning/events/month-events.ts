import { WritableSignal, signal } from '@angular/core';
import { Observable, Subscription } from 'rxjs';
import { Event as CommunityEvent, EventMonthResult } from '../../api/records/event';
import { CalendarMonth, sameMonth } from './month-grid';

/** Asks for the events of a month; `month` runs from 1 to 12 as the service counts. */
export type MonthRequest = (year: number, month: number) => Observable<EventMonthResult>;

/**
 * The calendar's month and its events. Every change of month loads the month now shown,
 * even while another load runs: skipping it would leave the grid on the month before. The
 * earlier load is dropped, and an answer for a month no longer shown never fills the grid.
 */
export class MonthEvents {
  readonly shown: WritableSignal<CalendarMonth>;
  readonly events = signal<readonly CommunityEvent[]>([]);
  readonly loading = signal(false);
  private running: Subscription | null = null;

  constructor(initial: CalendarMonth) {
    this.shown = signal(initial);
  }

  /** Shows another month and loads it. */
  show(month: CalendarMonth, request: MonthRequest, fresh: () => boolean): void {
    this.shown.set(month);
    this.load(request, fresh);
  }

  /**
   * Loads the shown month. `fresh` says whether an answer still belongs to what the page
   * shows. A failure only ends loading; the events shown stay.
   */
  load(request: MonthRequest, fresh: () => boolean): void {
    const asked = this.shown();
    const current = () => fresh() && sameMonth(asked, this.shown());
    this.running?.unsubscribe();
    this.loading.set(true);
    this.running = request(asked.year, asked.month + 1).subscribe({
      next: (answer) => {
        if (!current()) return;
        this.loading.set(false);
        if (answer.success) this.events.set(answer.events ?? []);
      },
      error: (error: unknown) => {
        if (!current()) return;
        console.error('[Events] month failed:', error);
        this.loading.set(false);
      },
    });
  }

  /** Drops a load still running, as when the tab goes away. */
  stop(): void {
    this.running?.unsubscribe();
    this.running = null;
  }
}
