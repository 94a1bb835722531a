import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { MemberPanel } from '../../../realtime/chat-room/message-view/member-panel';
import { RoomMembers } from '../../../realtime/chat-room/room-messages/room-members';
import { roleOf } from '../shell-entries';
import { ShellState } from '../shell-state';
import { ChannelPane } from './channel-pane';

/** Role from which a member may post in an admin-only room, and attach files anywhere. */
const ADMIN_ROLE = 2;
/** Role of an active membership, from which the member list may be seen. */
const MEMBER_ROLE = 1;
/** Said instead of the input in an admin-only room. */
const ADMIN_ONLY_TEXT = 'Only admins and owners can post in this channel';

/** The open room: its header, its messages with the composer under them, and its members. */
@Component({
  selector: 'app-room-view',
  imports: [ChannelPane, MemberPanel],
  templateUrl: './room-view.html',
  styleUrls: ['./view-frame.css', './room-view.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  providers: [RoomMembers],
})
export class RoomView {
  private readonly shell = inject(ShellState);
  protected readonly rooms = this.shell.rooms;
  protected readonly members = inject(RoomMembers);

  protected readonly role = computed(() => roleOf(this.shell.selectedSummary()));
  protected readonly isMember = computed(() => this.role() >= MEMBER_ROLE);
  protected readonly canAttach = computed(() => this.role() >= ADMIN_ROLE);
  protected readonly locked = computed(() =>
    this.rooms.selectedRoom()?.isAdminOnly === true && this.role() < ADMIN_ROLE ? ADMIN_ONLY_TEXT : null,
  );
}
