import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { Event as CommunityEvent } from '../../api/records/event';
import { Dialog } from '../../foundation/controls/dialog/dialog';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { EventCard } from './event-card';
import { startOf } from './event-time';
import { CalendarMonth, DayCell, WEEKDAY_HEADS, dayLabel, monthGrid, monthLabel } from './month-grid';

/** The calendar of one month, with the chosen day's events in a panel. */
@Component({
  selector: 'app-events-month',
  imports: [Dialog, EditorIcon, EventCard],
  templateUrl: './events-month.html',
  styleUrl: './events-month.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class EventsMonth {
  readonly shown = input.required<CalendarMonth>();
  readonly events = input.required<readonly CommunityEvent[]>();
  readonly loading = input(false);
  readonly selectedDay = input<number | null>(null);
  readonly now = input.required<Date>();
  readonly step = output<-1 | 1>();
  readonly chooseDay = output<number>();
  readonly closeDay = output<void>();
  readonly open = output<CommunityEvent>();
  readonly locked = output<void>();

  protected readonly heads = WEEKDAY_HEADS;
  protected readonly label = computed(() => monthLabel(this.shown()));
  protected readonly grid = computed(() => monthGrid(this.shown(), this.events(), this.now()));
  protected readonly blanks = computed(() => Array.from({ length: this.grid().blanks }, (_, index) => index));
  protected readonly selected = computed(() => {
    const day = this.selectedDay();
    if (day === null) return null;
    const cell = this.grid().days[day - 1];
    return cell ? { title: dayLabel(this.shown(), day), events: cell.events } : null;
  });

  protected isPast(event: CommunityEvent): boolean {
    const start = startOf(event.eventDateUtc);
    return !!start && start.getTime() < this.now().getTime();
  }

  /** The cell's date as it is read out; the titles in the cell follow it. */
  protected cellName(cell: DayCell<CommunityEvent>): string {
    return `${dayLabel(this.shown(), cell.day)}${cell.today ? ' (today)' : ''}`;
  }
}
