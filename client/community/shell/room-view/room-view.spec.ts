import { TestBed } from '@angular/core/testing';
import { ChatMessage, ChatRoom } from '../../../api/records/chat';
import { AuthService } from '../../../foundation/session/auth-service';
import { LocalMessage } from '../../../realtime/chat-room/message-rules/message-merge';
import { MessageChannels } from '../../../realtime/chat-room/room-messages/message-channel';
import { RoomComposer } from '../../../realtime/chat-room/room-messages/room-composer';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ViewHarness, community, chatMessage as message, withCommunities } from '../main-page/testing/view-harness';
import { ShellState } from '../shell-state';
import { RoomView } from './room-view';
import { REPORT_SENT_TEXT } from './room-report';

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
    state.current.set(TestBed.inject(MessageChannels).room(room, 'c1'));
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

  it.each<[number, string[]]>([
    [1, ['MEMBERS — 3', 'Cy Young', 'Ann Bell', 'ann Zed']],
    [0, ['Members List', 'Viewing the members list is available to those with an active membership.']],
  ])('with role %d the member panel shows %j', async (role, shown) => {
    const room = { id: '00000000-0000-4000-8000-000000000002', name: 'general' };
    const view = await ViewHarness.open(RoomView, '/app', (shell) => {
      showing([], room, role)(shell);
      TestBed.inject(RoomMessagesState).current.set(
        TestBed.inject(MessageChannels).room(room, '00000000-0000-4000-8000-000000000001'),
      );
    });
    await view.click('Members');
    const requests = view.backend.match((r) => r.url.endsWith(`/chatrooms/${room.id}/members`));
    expect(requests).toHaveLength(role >= 1 ? 1 : 0);
    requests[0]?.flush({
      success: true,
      members: [
        { userId: 'z', firstName: 'ann', lastName: 'Zed', isOnline: false },
        { userId: 'a', firstName: 'Ann', lastName: 'Bell', isOnline: false },
        { userId: 'c', firstName: 'Cy', lastName: 'Young', isOnline: true },
      ],
    });
    await view.settle();
    expect(view.texts('app-member-panel h2, app-member-panel .name, app-member-panel .notice')).toEqual(shown);
    if (role < 1) return;
    const first = view.element.querySelector('app-member-panel a');
    expect([first?.getAttribute('href'), first?.getAttribute('title')]).toEqual(['/user/c', "View Cy Young's profile"]);
    TestBed.inject(RoomMessagesState).setOnline('z', true);
    TestBed.inject(RoomMessagesState).setOnline('c', false);
    await view.settle();
    expect(view.texts('app-member-panel .name')).toEqual(['ann Zed', 'Ann Bell', 'Cy Young']);
    await view.click('Members');
    expect(view.element.querySelector('app-member-panel')).toBeNull();
  });

  it.each([
    [1, false],
    [2, true],
  ])('role %d is offered attachments (%s), in a menu that Escape closes', async (role, offered) => {
    const view = await ViewHarness.open(RoomView, '/app', showing([], ROOM, role));
    const button = view.control('Add attachment');
    expect(button !== undefined).toBe(offered);
    if (!offered) return;
    await view.click('Add attachment');
    expect(view.texts('[role="menuitem"]')).toEqual(['Image', 'Video', 'File']);
    expect(document.activeElement?.textContent?.trim()).toBe('Image');
    document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowUp', bubbles: true }));
    expect(document.activeElement?.textContent?.trim()).toBe('File');
    document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await view.settle();
    expect([view.element.querySelector('[role="menu"]'), document.activeElement]).toEqual([null, button]);
  });

  it('reports another member’s message, shows a failure in the dialog, and thanks once it went', async () => {
    const view = await ViewHarness.open(RoomView, '/app', showing([at(0, {})]));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await view.click('Report');
    const dialog = () => view.element.querySelector('app-report-dialog [role="dialog"]');
    expect(view.texts('app-report-dialog h2, app-report-dialog .subtitle')).toEqual([
      'Report Message',
      'Why are you reporting this message?',
    ]);
    const submit = () => view.element.querySelector<HTMLButtonElement>('app-report-dialog [type="submit"]')!;
    expect(submit().disabled).toBe(true);
    view.element.querySelector<HTMLInputElement>('input[value="harassment"]')!.click();
    const details = view.element.querySelector<HTMLTextAreaElement>('app-report-dialog textarea')!;
    details.value = ' keeps at it ';
    details.dispatchEvent(new Event('input'));
    await view.settle();
    submit().click();
    await view.settle();
    expect(view.texts('app-report-dialog [type="submit"]')).toEqual(['Submitting...']);
    dialog()?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    const sent = view.backend.expectOne((r) => r.url.endsWith('/reports'));
    expect(sent.request.body).toEqual({
      contentType: 'message',
      contentId: 'm0',
      reason: 'harassment',
      details: 'keeps at it',
      communityId: 'c1',
    });
    sent.flush({ message: 'Try later' }, { status: 503, statusText: 'Unavailable' });
    await view.settle();
    expect(view.texts('app-report-dialog .error')).toEqual(['Try later']);
    submit().click();
    view.backend.expectOne((r) => r.url.endsWith('/reports')).flush({ success: true });
    await view.settle();
    expect(dialog()).toBeNull();
    expect(view.texts('.report-sent')).toEqual([REPORT_SENT_TEXT]);
  });
});
