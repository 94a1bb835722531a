import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { Badge } from '../../foundation/controls/badge/badge';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { eventCardFacts } from './event-card-facts';
import { Event as CommunityEvent } from '../../api/records/event';

const LOCK_ICON = 'M6 11h12v10H6zM8 11V7a4 4 0 0 1 8 0v4';

/** One event in the list or the day panel; a locked one leads to the plans instead. */
@Component({
  selector: 'app-event-card',
  imports: [Badge, EditorIcon],
  templateUrl: './event-card.html',
  styleUrls: ['../../community/home/home-rows.css', './event-date-block.css', './event-card.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class EventCard {
  readonly event = input.required<CommunityEvent>();
  /** The time the labels are measured from; the tab passes one for all its cards. */
  readonly now = input.required<Date>();
  readonly open = output<CommunityEvent>();
  readonly locked = output<void>();

  protected readonly facts = computed(() => eventCardFacts(this.event(), this.now()));
  protected readonly lockIcon = LOCK_ICON;

  protected choose(): void {
    const event = this.event();
    if (event.isLocked) this.locked.emit();
    else this.open.emit(event);
  }
}
