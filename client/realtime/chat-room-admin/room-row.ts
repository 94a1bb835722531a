import { ChangeDetectionStrategy, Component, Signal, WritableSignal, inject, input } from '@angular/core';
import { CdkDragHandle } from '@angular/cdk/drag-drop';
import { AdminRoom } from './admin-rooms';
import { RoomForm } from './room-form';

/** The room or group whose delete button waits for confirmation. */
export interface PendingDelete {
  readonly kind: 'room' | 'group';
  readonly id: string;
}

/** What a room row reads and does on the page that lists it. */
export abstract class RoomRowHost {
  abstract readonly roomForm: RoomForm;
  abstract readonly copiedId: Signal<string | null>;
  abstract readonly pendingDelete: WritableSignal<PendingDelete | null>;
  abstract isPending(kind: PendingDelete['kind'], id: string): boolean;
  abstract accessTitle(room: AdminRoom): string | null;
  abstract copyId(roomId: string): void;
  abstract confirmDelete(): void;
  abstract canStep(listId: string, index: number, direction: -1 | 1): boolean;
  abstract step(room: AdminRoom, listId: string, index: number, direction: -1 | 1): void;
}

/** Steps of the keyboard's reordering buttons. */
const STEPS = [
  { direction: -1, word: 'up', arrow: '↑' },
  { direction: 1, word: 'down', arrow: '↓' },
] as const;

/**
 * One room in the administration list. It is the list item itself, so that the drag placed on it
 * in the page's template finds its drop list there; clicking the row edits the room.
 */
@Component({
  selector: 'li[appRoomRow]',
  imports: [CdkDragHandle],
  templateUrl: './room-row.html',
  styleUrls: ['./room-row.css', './buttons.css'],
  host: {
    class: 'room',
    '[class.inactive]': '!room().isActive',
    '[attr.data-room]': 'room().id',
    '(click)': 'rows.roomForm.openEdit(room())',
  },
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class RoomRow {
  readonly room = input.required<AdminRoom>();
  readonly listId = input.required<string>();
  readonly index = input.required<number>();

  protected readonly rows = inject(RoomRowHost);
  protected readonly steps = STEPS;
}
