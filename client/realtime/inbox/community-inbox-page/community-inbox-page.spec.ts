import { InboxMessage } from '../../../api/records/inbox';
import { C1, InboxHarness, ME, gid, inboxMessage, inboxUrl } from '../testing/inbox-harness';

const ADMIN = { userId: gid(2), firstName: 'Grace', lastName: 'Hopper', role: 3 };
const ROOM = `inbox_${C1}_${ME.id}`;
const THREAD = { id: gid(50), member: { userId: ME.id, firstName: 'Mia', lastName: 'Me' }, isReadByMember: true };
const at = (hour: number, minute: number) => new Date(2025, 0, 20, hour, minute).toISOString();

/** The member page with its thread and first page answered. */
async function opened(thread: object | null = THREAD, messages: InboxMessage[] = [], hasMore = false) {
  const page = await InboxHarness.member(C1);
  await page.answer(page.expect(inboxUrl(C1, '/my-thread')), { success: true, thread });
  if (thread) {
    await page.answer(page.expect(inboxUrl(C1, '/my-thread/messages')), {
      success: true,
      messages,
      hasMore,
      oldestTimestamp: messages[0]?.createdAt ?? null,
    });
  }
  return page;
}

function bubbles(page: InboxHarness<unknown>) {
  return [...page.root.querySelectorAll<HTMLElement>('.row')].map((row) => ({
    own: row.classList.contains('own'),
    meta: page.texts('.meta', row)[0],
    content: row.querySelector('.content')!.textContent,
  }));
}

describe('CommunityInboxPage', () => {
  it('shows the thread as bubbles, the user own on the right, as plain text with its line breaks', async () => {
    const page = await InboxHarness.member(C1);
    expect(page.texts('h1')).toEqual(['Contact Creator']);
    expect(page.texts('.note')).toEqual(['Loading...']);
    const unread = { ...THREAD, isReadByMember: false };
    await page.answer(page.expect(inboxUrl(C1, '/my-thread')), { success: true, thread: unread });
    const first = page.expect(inboxUrl(C1, '/my-thread/messages'));
    expect(first.request.params.get('pageSize')).toBe('50');
    expect(first.request.params.has('before')).toBe(false);
    expect(page.chat.calls).toEqual([`joinInboxThread ${THREAD.id}`]);
    page.expect(inboxUrl(C1, '/my-thread/read'), 'PUT').flush({ success: true });

    await page.answer(first, {
      success: true,
      hasMore: false,
      messages: [
        inboxMessage('m1', { userId: ME.id, firstName: 'Mia', lastName: 'Me' }, { createdAt: at(9, 5) }),
        inboxMessage('m2', ADMIN, { createdAt: at(14, 30), content: '<b>Hello</b>\nsecond line' }),
        inboxMessage('m3', { userId: gid(3), firstName: '', lastName: '', role: 2 }, { createdAt: at(0, 0) }),
      ],
    });
    expect(bubbles(page)).toEqual([
      { own: true, meta: 'Mia Me 9:05 AM', content: 'text of m1' },
      { own: false, meta: 'Grace Hopper Owner 2:30 PM', content: '<b>Hello</b>\nsecond line' },
      { own: false, meta: 'Unknown Admin 12:00 AM', content: 'text of m3' },
    ]);
    expect(page.root.querySelector('.content b')).toBeNull();
  });

  it('names the inbox as the community home payload does', async () => {
    const page = await opened();
    page.shell.communityHomeData.set({ id: C1, name: 'Engines', supportInboxLabel: 'Ask the Team' });
    await page.settle();
    expect(page.texts('h1')).toEqual(['Ask the Team']);
  });

  it('starts a member without a thread on the empty texts; the first message creates and joins the thread', async () => {
    const page = await opened(null);
    expect(page.texts('.empty p')).toEqual([
      'Send a message to the community admins',
      'Your conversation is private — only you and the admins can see it.',
    ]);
    expect(page.root.querySelector('textarea')!.placeholder).toBe('Type a message to the admins...');

    await page.type('textarea', '  Where is the map?  ');
    await page.click('Send');
    const send = page.expect(inboxUrl(C1, '/my-thread/messages'), 'POST');
    expect(send.request.body).toEqual({ content: 'Where is the map?' });
    const mine = inboxMessage('m1', { userId: ME.id }, { chatRoomId: ROOM, content: 'Where is the map?' });
    await page.answer(send, { success: true, data: mine });
    expect(page.root.querySelector('textarea')!.value).toBe('');
    expect(page.texts('.content')).toEqual(['Where is the map?']);

    // The reload of the thread keeps the list on screen instead of going back to "Loading...".
    expect(page.texts('.note')).toEqual([]);
    await page.answer(page.expect(inboxUrl(C1, '/my-thread')), { success: true, thread: THREAD });
    await page.answer(page.expect(inboxUrl(C1, '/my-thread/messages')), { success: true, messages: [mine] });
    expect(page.chat.calls).toEqual([`joinInboxThread ${THREAD.id}`]);

    page.chat.inboxMessageReceived$.next(inboxMessage('m2', ADMIN, { chatRoomId: ROOM, content: 'Here it is' }));
    await page.settle();
    expect(page.texts('.content')).toEqual(['Where is the map?', 'Here it is']);
    page.expect(inboxUrl(C1, '/my-thread/read'), 'PUT');
  });

  it('pages back with the cursor, the button disabled and saying "Loading..." meanwhile', async () => {
    const page = await opened(THREAD, [inboxMessage('m3', ADMIN, { createdAt: '2025-01-20T10:00:00Z' })], true);
    await page.click('Load older messages');
    const older = page.expect(inboxUrl(C1, '/my-thread/messages'));
    expect(older.request.params.get('before')).toBe('2025-01-20T10:00:00Z');
    const button = page.root.querySelector<HTMLButtonElement>('.older')!;
    expect([button.textContent!.trim(), button.disabled]).toEqual(['Loading...', true]);
    await page.answer(older, {
      success: true,
      messages: [inboxMessage('m1', ADMIN), inboxMessage('m3', ADMIN)],
      hasMore: false,
    });
    expect(page.texts('.content')).toEqual(['text of m1', 'text of m3']);
    expect(page.root.querySelector('.older')).toBeNull();
  });

  it('sends on Enter but not on Shift+Enter, never a blank text, and keeps the text of a failed send with the reason', async () => {
    const page = await opened();
    const send = () => page.root.querySelector<HTMLButtonElement>('button[type="submit"]')!;
    await page.type('textarea', '   ');
    expect(send().disabled).toBe(true);
    await page.press('textarea', 'Enter');
    page.backend.expectNone({ method: 'POST' });

    await page.type('textarea', 'first line');
    const newline = await page.press('textarea', 'Enter', { shiftKey: true });
    expect(newline.defaultPrevented).toBe(false);
    page.backend.expectNone({ method: 'POST' });

    const enter = await page.press('textarea', 'Enter');
    expect(enter.defaultPrevented).toBe(true);
    expect(send().disabled).toBe(true);
    await page.answer(page.expect(inboxUrl(C1, '/my-thread/messages'), 'POST'), { message: 'Inbox closed.' }, 403);
    expect(page.root.querySelector('textarea')!.value).toBe('first line');
    expect(send().disabled).toBe(false);
    expect(page.texts('[role="alert"]')).toEqual(['Inbox closed.']);

    await page.press('textarea', 'Enter');
    expect(page.texts('[role="alert"]')).toEqual([]);
    await page.answer(page.expect(inboxUrl(C1, '/my-thread/messages'), 'POST'), { success: false });
    expect(page.texts('[role="alert"]')).toEqual(['Your message was not sent. Please try again.']);
  });

  it.each<[string, (page: InboxHarness<unknown>) => void, string[], boolean]>([
    [
      "an administrator's message in the member's thread",
      (page) => page.chat.inboxMessageReceived$.next(inboxMessage('m9', ADMIN, { chatRoomId: ROOM })),
      ['text of m1', 'text of m9'],
      true,
    ],
    [
      'a copy of the first message already shown',
      (page) => page.chat.inboxMessageReceived$.next(inboxMessage('m1', ADMIN, { chatRoomId: ROOM })),
      ['text of m1'],
      true,
    ],
    [
      "the member's own message from another window",
      (page) => page.chat.inboxMessageReceived$.next(inboxMessage('m9', { userId: ME.id }, { chatRoomId: ROOM })),
      ['text of m1'],
      false,
    ],
    [
      "a message of another member's thread",
      (page) =>
        page.chat.inboxMessageReceived$.next(inboxMessage('m9', ADMIN, { chatRoomId: `inbox_${C1}_${gid(7)}` })),
      ['text of m1'],
      false,
    ],
    [
      'a broadcast of the community',
      (page) => page.chat.inboxBroadcastReceived$.next(inboxMessage('m9', ADMIN)),
      ['text of m1', 'text of m9'],
      true,
    ],
    [
      'a broadcast of another community',
      (page) => page.chat.inboxBroadcastReceived$.next(inboxMessage('m9', ADMIN, { communityId: gid(101) })),
      ['text of m1'],
      false,
    ],
    [
      'an unread signal for the community',
      (page) => page.chat.inboxMemberUnreadChanged$.next({ communityId: C1, threadId: THREAD.id }),
      ['text of m1'],
      true,
    ],
    [
      'an unread signal for another community',
      (page) => page.chat.inboxMemberUnreadChanged$.next({ communityId: gid(101), threadId: gid(51) }),
      ['text of m1'],
      false,
    ],
  ])('live: %s', async (_case, play, shown, markedRead) => {
    const page = await opened(THREAD, [inboxMessage('m1', ADMIN, { chatRoomId: ROOM })]);
    play(page);
    await page.settle();
    expect(page.texts('.content')).toEqual(shown);
    expect(page.backend.match({ method: 'PUT', url: inboxUrl(C1, '/my-thread/read') }).length).toBe(markedRead ? 1 : 0);
  });

  it("clears the shell's dot while open, follows a change of community and leaves the thread's group on close", async () => {
    const page = await opened();
    page.shell.inboxMemberHasUnread.set(true);
    await page.settle();
    expect(page.shell.inboxMemberHasUnread()).toBe(false);

    const other = gid(101);
    page.shell.selectedCommunity.set({ id: other, name: 'Runners', initials: 'R', isHome: false });
    await page.router.navigateByUrl(`/app/community/${other}/inbox`);
    expect(page.chat.calls).toEqual([`joinInboxThread ${THREAD.id}`, `leaveInboxThread ${THREAD.id}`]);
    await page.answer(page.expect(inboxUrl(other, '/my-thread')), {
      success: true,
      thread: { ...THREAD, id: gid(51) },
    });
    page.expect(inboxUrl(other, '/my-thread/messages'));
    page.shell.inboxMemberHasUnread.set(true);
    await page.settle();
    expect(page.shell.inboxMemberHasUnread()).toBe(false);

    page.fixture.destroy();
    expect(page.chat.calls.slice(2)).toEqual([`joinInboxThread ${gid(51)}`, `leaveInboxThread ${gid(51)}`]);
  });
});
