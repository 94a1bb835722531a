import { TestBed } from '@angular/core/testing';
import { ChatMessage, ChatRoom } from '../../../api/records/chat';
import { AuthService } from '../../../foundation/session/auth-service';
import { LocalMessage } from '../../../realtime/chat-room/message-rules/message-merge';
import { RoomComposer } from '../../../realtime/chat-room/room-messages/room-composer';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ViewHarness, community, chatMessage as message, withCommunities } from '../main-page/testing/view-harness';
import { ShellState } from '../shell-state';
import { RoomView } from './room-view';

const ROOM: ChatRoom = { id: 'r1', name: 'general' };
const ME = '00000000-0000-4000-8000-000000000009';

const at = (minute: number, fields: Partial<LocalMessage>, id = `m${minute}`): LocalMessage => ({
  ...message(id, `text ${minute}`),
  createdAt: new Date(Date.UTC(2026, 2, 20, 12, minute)).toISOString(),
  ...fields,
});

function showing(messages: readonly LocalMessage[], room: ChatRoom = ROOM, role = 1) {
  return (shell: ShellState) => {
    TestBed.inject(AuthService).updateUser({ id: ME, email: 'me@example.com', firstName: 'Sam', lastName: 'Shaw' });
    const [entry] = withCommunities(shell, [community('c1', { userRole: role as never })]);
    shell.selectedCommunity.set(entry);
    shell.rooms.selectedRoom.set(room);
    const state = TestBed.inject(RoomMessagesState);
    state.current.set({ room, communityId: 'c1' });
    state.messages.set(messages);
  };
}

describe('RoomView', () => {
  it.each<[string, (shell: ShellState) => void, string[]]>([
    ['no room', () => undefined, ['Select a channel to start chatting']],
    [
      'an empty room',
      showing([]),
      [
        'general',
        'Welcome to the general channel',
        'Welcome to #general!',
        'No messages yet. Be the first to say something!',
      ],
    ],
    [
      'an empty room still loading',
      (shell) => {
        showing([])(shell);
        TestBed.inject(RoomMessagesState).loadingFirst.set(true);
      },
      ['general', 'Welcome to the general channel'],
    ],
  ])('with %s shows %j', async (_, prepare, shown) => {
    const view = await ViewHarness.open(RoomView, '/app', prepare);
    expect(view.texts('h1, .subtitle, .placeholder p')).toEqual(shown);
  });

  it('draws an author header only where a group starts, and the NEW line after the last read', async () => {
    const grace = { userId: 'u2', firstName: 'Grace', lastName: 'Hopper', role: 2 };
    const view = await ViewHarness.open(RoomView, '/app', (shell) => {
      showing([
        at(0, {}),
        at(1, {}),
        at(2, { author: grace }),
        at(20, { author: grace }),
        at(21, {
          author: grace,
          replyToMessageId: 'm20',
          replyToAuthorName: 'Grace Hopper',
          replyToContentSnippet: 'x',
        }),
      ])(shell);
      TestBed.inject(RoomMessagesState).dividerTime.set(new Date(Date.UTC(2026, 2, 20, 12, 1)).toISOString());
    });
    const rows = [...view.element.querySelectorAll('app-message-item')];
    expect(rows.map((row) => row.id)).toEqual(['message-m0', 'message-m1', 'message-m2', 'message-m20', 'message-m21']);
    expect(rows.map((row) => row.querySelector('.author')?.textContent ?? '')).toEqual([
      'Ada Lovelace',
      '',
      'Grace Hopper',
      'Grace Hopper',
      'Grace Hopper',
    ]);
    expect(view.texts('.author.admin')).toEqual(['Grace Hopper', 'Grace Hopper', 'Grace Hopper']);
    expect(view.element.querySelector('.divider + app-message-item')?.id).toBe('message-m2');
  });

  it('shows message text as text: markup stays characters, links open outside, mentions lead to profiles', async () => {
    const view = await ViewHarness.open(
      RoomView,
      '/app',
      showing([
        at(0, {
          content: '<img src=x onerror=alert(1)> see https://example.com/a). @Grace Hopper',
          mentions: [{ name: 'Grace Hopper', userId: 'u2' }],
        }),
      ]),
    );
    expect(view.element.querySelector('.text img')).toBeNull();
    expect(view.element.querySelector('.text')?.textContent?.replace(/\s+/g, ' ').trim()).toBe(
      '<img src=x onerror=alert(1)> see https://example.com/a). @Grace Hopper',
    );
    expect(view.element.querySelector('.link')?.getAttribute('href')).toBe('https://example.com/a');
    expect(view.element.querySelector('a.mention')?.getAttribute('href')).toBe('/user/u2');
  });

  it('offers Retry and Discard on a message that was not sent, and shows why a deletion failed', async () => {
    const view = await ViewHarness.open(
      RoomView,
      '/app',
      showing([at(0, { id: '__optimistic_1', sendState: 'failed' }), at(1, {})]),
    );
    TestBed.inject(RoomComposer).deleteErrors.set(new Map([['m1', 'Not yours']]));
    await view.settle();
    expect(view.texts('.send-failed')).toEqual(['Not sent Retry Discard']);
    expect(view.texts('.delete-error')).toEqual(['Not yours']);
    await view.click('Discard');
    expect(
      TestBed.inject(RoomMessagesState)
        .messages()
        .map((m) => m.id),
    ).toEqual(['m1']);
  });

  it('asks before deleting an own message, and Escape in the dialog cancels', async () => {
    const own = at(0, { author: { userId: ME, firstName: 'Sam', lastName: 'Shaw' } });
    const view = await ViewHarness.open(RoomView, '/app', showing([own]));
    const deleted: ChatMessage[] = [];
    vi.spyOn(TestBed.inject(RoomComposer), 'delete').mockImplementation((m) => void deleted.push(m));
    await view.click('Delete');
    const dialog = view.element.querySelector('[role="alertdialog"]');
    expect(view.texts('[role="alertdialog"] h2, [role="alertdialog"] p')).toEqual([
      'Delete Message',
      'Are you sure you want to delete this message? This cannot be undone.',
    ]);
    dialog?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await view.settle();
    expect(view.element.querySelector('[role="alertdialog"]')).toBeNull();
    await view.click('Delete');
    view.element.querySelector<HTMLElement>('[role="alertdialog"] .danger')?.click();
    await view.settle();
    expect(deleted).toEqual([own]);
    expect(view.element.querySelector('[role="alertdialog"]')).toBeNull();
  });

  it.each<[number, boolean]>([
    [1, true],
    [2, false],
  ])('in an admin-only room, role %d sees the notice instead of the input: %s', async (role, notice) => {
    const view = await ViewHarness.open(RoomView, '/app', showing([], { ...ROOM, isAdminOnly: true }, role));
    expect(view.texts('.read-only')).toEqual(notice ? ['Only admins and owners can post in this channel'] : []);
    expect(view.element.querySelector('textarea')?.getAttribute('placeholder') ?? null).toBe(
      notice ? null : 'Message #general',
    );
  });
});
