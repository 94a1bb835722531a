import { ChatMessage } from '../../api/records/chat';
import { ShellHarness, roomsAnswer } from './testing/shell-harness';

const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [COMMUNITY, ROOM] = [1, 2].map(gid);

function message(id: string, minute: number, content = id): ChatMessage {
  return {
    id,
    chatRoomId: ROOM,
    communityId: COMMUNITY,
    author: { userId: 'u', firstName: 'Grace', lastName: 'Hopper' },
    content,
    createdAt: new Date(Date.UTC(2026, 11, 14, 12, minute)).toISOString(),
  } as ChatMessage;
}

describe('RoomListState catching up after the hub was away', () => {
  it('merges the newest page by id: changed messages update, missed ones join in time order', async () => {
    const h = new ShellHarness();
    const rooms = h.shell.rooms;
    rooms.loadChatRooms(COMMUNITY);
    await h.settle();
    h.answerAll('/chatrooms/sidebar', roomsAnswer(ROOM));
    await h.settle();
    h.answerAll('/chatrooms/unread-state', { success: true, roomStates: [] });
    await h.settle();
    h.answerAll(`/chatrooms/${ROOM}/messages`, { success: true, messages: [message('a', 1), message('b', 2)] });
    expect(rooms.messages().map((m) => m.id)).toEqual(['a', 'b']);

    rooms.refreshNewest();
    await h.settle();
    h.answerAll(`/chatrooms/${ROOM}/messages`, {
      success: true,
      messages: [message('b', 2, 'edited'), message('c', 3), message('d', 4)],
    });
    expect(rooms.messages().map((m) => `${m.id}:${m.content}`)).toEqual(['a:a', 'b:edited', 'c:c', 'd:d']);
  });
});
