import { TestBed } from '@angular/core/testing';
import { RoomMessagesState } from '../../realtime/chat-room/room-messages/room-messages-state';
import { ShellHarness, roomsAnswer } from './testing/shell-harness';

const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [COMMUNITY, ROOM, OTHER] = [1, 2, 3].map(gid);

describe('RoomListState opening rooms', () => {
  it('opens the first room with its last-read time, and closes it when the community goes', async () => {
    const h = new ShellHarness();
    const messages = TestBed.inject(RoomMessagesState);
    h.shell.rooms.loadChatRooms(COMMUNITY);
    await h.settle();
    h.answerAll('/chatrooms/sidebar', roomsAnswer(ROOM, OTHER));
    await h.settle();
    h.answerAll('/chatrooms/unread-state', {
      success: true,
      roomStates: [{ roomId: ROOM, hasUnread: false, lastReadAt: '2026-03-20T12:00:00Z' }],
    });
    expect(messages.current()).toEqual({ room: { id: ROOM, name: ROOM }, communityId: COMMUNITY });
    expect(messages.dividerTime()).toBe('2026-03-20T12:00:00Z');
    h.shell.rooms.reset();
    expect(messages.current()).toBeNull();
    expect(h.chat.calls).toContain(`leaveRoom ${ROOM}`);
  });
});
