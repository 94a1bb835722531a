import { TestBed } from '@angular/core/testing';
import { ChatMessage } from '../../../api/records/chat';
import { ShellHarness, roomsAnswer } from '../../../community/shell/testing/shell-harness';
import { AuthService } from '../../../foundation/session/auth-service';
import { RoomComposer } from './room-composer';
import { RoomMessagesState } from './room-messages-state';

/** GUID-shaped ids, as the API accepts no others. */
export const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
export const [COMMUNITY, ROOM, OTHER_ROOM, ME, ADA] = [1, 2, 3, 4, 5].map(gid);

/** A stored message of the open room, `minute` minutes into the test day. */
export function stored(id: string, minute: number, fields: Partial<ChatMessage> = {}): ChatMessage {
  return {
    id,
    chatRoomId: ROOM,
    communityId: COMMUNITY,
    author: { userId: ADA, firstName: 'Ada', lastName: 'Lovelace' },
    content: id,
    createdAt: new Date(Date.UTC(2026, 2, 20, 12, minute)).toISOString(),
    ...fields,
  };
}

/** The shell with a community open on `ROOM`, its first page answered, the user signed in. */
export class RoomHarness extends ShellHarness {
  readonly messages = TestBed.inject(RoomMessagesState);
  readonly composer = TestBed.inject(RoomComposer);

  /** Opens the community and its first room; `first` is the first page's answer. */
  async openRoom(first: object, lastReadAt: string | null = null): Promise<void> {
    TestBed.inject(AuthService).updateUser({ id: ME, firstName: 'Sam', lastName: 'Shaw', email: 'sam@example.com' });
    this.shell.rooms.loadChatRooms(COMMUNITY);
    await this.settle();
    this.answerAll('/chatrooms/sidebar', roomsAnswer(ROOM, OTHER_ROOM));
    await this.settle();
    this.answerAll('/chatrooms/unread-state', {
      success: true,
      roomStates: [{ roomId: ROOM, hasUnread: true, lastReadAt }],
    });
    await this.settle();
    this.answerAll(`/chatrooms/${ROOM}/messages`, { success: true, ...first });
  }

  /** Takes every open request to this path (they are answered no more), as method and query. */
  take(path: string): string[] {
    return this.backend
      .match((r) => r.url.endsWith(path))
      .map((r) => `${r.request.method} ${r.request.params.toString()}`.trim());
  }

  ids(): string[] {
    return this.messages.messages().map((m) => m.id);
  }
}
