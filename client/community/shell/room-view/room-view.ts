import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ShellState } from '../shell-state';
import { PlainMessages } from './plain-messages';

/** The open room of the selected community: its header and its newest messages. */
@Component({
  selector: 'app-room-view',
  imports: [PlainMessages],
  templateUrl: './room-view.html',
  styleUrls: ['./view-frame.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class RoomView {
  protected readonly rooms = inject(ShellState).rooms;
  protected readonly state = inject(RoomMessagesState);
}
