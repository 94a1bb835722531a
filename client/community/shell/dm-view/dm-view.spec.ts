import { TestBed } from '@angular/core/testing';
import { ChatMessage } from '../../../api/records/chat';
import { CommunityRole } from '../../../api/records/community';
import { DmConversation } from '../../../api/records/direct-message';
import { AuthService } from '../../../foundation/session/auth-service';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ChatService } from '../../../realtime/chat-service/chat-service';
import { ViewHarness, community, withCommunities } from '../main-page/testing/view-harness';
import { FakeChat } from '../testing/shell-harness';
import { BLOCKED_TEXT, DmView } from './dm-view';

const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [ME, GRACE, CONVERSATION, OTHER] = [1, 2, 3, 4].map(gid);
const MESSAGES = `/dm/conversations/${CONVERSATION}/messages`;

const GRACE_HOPPER = { userId: GRACE, firstName: 'Grace', lastName: 'Hopper' };
const CHAT: DmConversation = { id: CONVERSATION, conversationId: `hub-${CONVERSATION}`, otherUser: GRACE_HOPPER };

const message = (id: string, fields: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  chatRoomId: CHAT.conversationId,
  communityId: 'dm',
  author: GRACE_HOPPER,
  content: `text of ${id}`,
  createdAt: new Date(Date.UTC(2026, 2, 20, 12, 0)).toISOString(),
  ...fields,
});

/** The view with the conversation open on this first page; the user's best role is `role`. */
async function openWith(messages: ChatMessage[], role: CommunityRole = 1) {
  const view = await ViewHarness.open(DmView, '/app', (shell) => {
    TestBed.inject(AuthService).updateUser({ id: ME, email: 'me@example.com', firstName: 'Sam', lastName: 'Shaw' });
    withCommunities(shell, [community('c1', { userRole: 0 }), community('c2', { userRole: role })]);
    shell.dm.conversations.set([CHAT]);
    shell.selectConversation(CHAT);
  });
  view.backend.expectOne((r) => r.method === 'GET' && r.url.endsWith(MESSAGES)).flush({ success: true, messages });
  await view.settle();
  const field = () => view.element.querySelector<HTMLTextAreaElement>('textarea');
  const type = async (text: string) => {
    field()!.value = text;
    field()!.dispatchEvent(new Event('input'));
    await view.settle();
  };
  const enter = async () => {
    field()!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await view.settle();
  };
  return { view, field, type, enter };
}

describe('DmView', () => {
  afterEach(() => vi.restoreAllMocks());

  it('asks for a conversation while none is open', async () => {
    const view = await ViewHarness.open(DmView);
    expect(view.texts('.placeholder')).toEqual(['Select a conversation or start a new one']);
  });

  it.each<[CommunityRole, boolean]>([
    [1, false],
    [2, true],
  ])(
    'with a best role of %d shows an empty conversation, its profile links and an input for them (attachments: %s)',
    async (role, attaches) => {
      const { view, field } = await openWith([], role);
      expect(view.texts('h1, .subtitle')).toEqual(['Grace Hopper', 'Direct Message']);
      const links = [...view.element.querySelectorAll('.frame-header a')].map((a) => a.getAttribute('href'));
      expect(links).toEqual([`/user/${GRACE}`, `/user/${GRACE}`]);
      expect(view.texts('.placeholder p')).toEqual([
        'Grace Hopper',
        'This is the beginning of your conversation with Grace.',
      ]);
      expect(view.element.querySelector('.placeholder app-dm-avatar')).not.toBeNull();
      expect(field()?.placeholder).toBe('Message Grace Hopper');
      expect(view.control('Block')).toBeDefined();
      expect(view.control('Members')).toBeUndefined();
      expect(view.control('Add attachment') !== undefined).toBe(attaches);
    },
  );

  it('keeps deleted messages as such, marks edits after the text, and puts text before attachments', async () => {
    const { view } = await openWith([
      message('a', { content: 'look at this', editedAt: '2026-03-20T12:01:00Z', fileName: 'plan.pdf', fileSize: 2048 }),
      message('b', { isDeleted: true, content: 'secret' }),
    ]);
    const [edited, deleted] = [...view.element.querySelectorAll('app-message-item')];
    expect([...edited.querySelectorAll('.text, .file')].map((node) => node.className)).toEqual(['text', 'file']);
    expect(edited.querySelector('.text')?.textContent?.replace(/\s+/g, ' ').trim()).toBe('look at this (edited)');
    expect(deleted.querySelector('.deleted')?.textContent).toBe('This message was deleted.');
    expect([deleted.textContent?.includes('secret'), deleted.querySelector('[role="toolbar"]')]).toEqual([false, null]);
    expect(view.element.querySelector('.divider')).toBeNull();
  });

  it('sends without mentions and reloads the list; a send the service refuses stays with its reason', async () => {
    const { view, type, enter } = await openWith([message('a')]);
    const sends = () => view.backend.match((r) => r.method === 'POST' && r.url.endsWith(MESSAGES));
    const listLoads = () => view.backend.match((r) => r.method === 'GET' && r.url.endsWith('/dm/conversations'));
    await type(' @Grace Hopper hello ');
    await enter();
    const [sent] = sends();
    expect(sent.request.body).toEqual({ content: '@Grace Hopper hello' });
    sent.flush({ success: true, data: message('s1', { author: { userId: ME, firstName: 'Sam', lastName: 'Shaw' } }) });
    expect(listLoads()).toHaveLength(1);

    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await type('still there?');
    await enter();
    sends()[0].flush({ message: BLOCKED_TEXT }, { status: 403, statusText: 'Forbidden' });
    await view.settle();
    expect(view.texts('.send-failed')).toEqual([`Not sent ${BLOCKED_TEXT} Retry Discard`]);
    expect(listLoads()).toHaveLength(0);
  });

  it('signals typing at most once per 3 s, and names only those typing in this conversation', async () => {
    const { view, type } = await openWith([]);
    const chat = TestBed.inject(ChatService) as unknown as FakeChat;
    await type('h');
    await type('hi');
    expect(chat.calls.filter((call) => call.startsWith('send'))).toEqual([`sendDmTyping ${CONVERSATION}`]);

    const state = TestBed.inject(RoomMessagesState);
    state.typing({ userId: gid(9), firstName: 'Alan', conversationId: OTHER } as never);
    state.typing({ userId: GRACE, firstName: 'Grace', conversationId: CONVERSATION } as never);
    await view.settle();
    expect(view.texts('.typing')).toEqual(['Grace is typing...']);
  });

  it('quotes the first 80 characters of the message being edited', async () => {
    const long = 'x'.repeat(100);
    const { view, field } = await openWith([message('a', { content: long, author: { ...GRACE_HOPPER, userId: ME } })]);
    await view.click('Edit');
    expect(view.texts('.banner-text')).toEqual([`Editing message ${'x'.repeat(80)}...`]);
    expect(field()?.value).toBe(long);
  });

  it('blocks only after confirming, which replaces the input at once; unblocking brings it back', async () => {
    const { view, field } = await openWith([]);
    const dialog = () => view.element.querySelector('[role="alertdialog"]');
    await view.click('Block');
    expect(view.texts('[role="alertdialog"] h2, [role="alertdialog"] p')).toEqual([
      'Block User',
      'Are you sure you want to block Grace Hopper? They will no longer be able to send you messages. ' +
        'You can unblock them from your profile settings.',
    ]);
    dialog()?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await view.settle();
    expect(dialog()).toBeNull();
    view.backend.expectNone((r) => r.url.includes('/blocks/'));

    await view.click('Block');
    view.element.querySelector<HTMLElement>('[role="alertdialog"] .danger')!.click();
    await view.settle();
    view.backend.expectOne((r) => r.method === 'POST' && r.url.endsWith(`/blocks/${GRACE}`)).flush({ success: true });
    await view.settle();
    expect([view.texts('.read-only'), field()]).toEqual([[BLOCKED_TEXT], null]);

    await view.click('Unblock');
    view.backend.expectOne((r) => r.method === 'DELETE' && r.url.endsWith(`/blocks/${GRACE}`)).flush({ success: true });
    await view.settle();
    expect([view.texts('.read-only'), field()?.placeholder]).toEqual([[], 'Message Grace Hopper']);
  });
});
