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

/**
 * The cells of one room in the administration list. The draggable list item around it stays in
 * the page's template, where the drag finds its drop list.
 */
@Component({
  selector: 'app-room-row',
  imports: [CdkDragHandle],
  templateUrl: './room-row.html',
  styleUrls: ['./room-row.css', './buttons.css'],
  host: { style: 'display: contents' },
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class RoomRow {
  readonly room = input.required<AdminRoom>();
  readonly listId = input.required<string>();
  readonly index = input.required<number>();

  protected readonly rows = inject(RoomRowHost);
}
