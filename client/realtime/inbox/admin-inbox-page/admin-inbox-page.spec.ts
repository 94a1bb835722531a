import { C1, ME, gid, inboxMessage, inboxUrl, InboxHarness } from '../testing/inbox-harness';
import { ADA, MEMBERS_URL, ROOM1, T1, T2, button, loaded, memberRow, openThread } from '../testing/admin-fixtures';

describe('AdminInboxPage', () => {
  afterEach(() => vi.useRealTimers());

  it("lists the threads in the service's order and sets the shell's badge, holding the administrators' group as itself", async () => {
    const page = await InboxHarness.admin(C1);
    expect(page.texts('.list-panel .note')).toEqual(['Loading threads...']);
    const list = page.expect(inboxUrl(C1));
    expect(list.request.params.toString()).toBe('page=1&pageSize=100');
    expect(page.chat.calls).toEqual([`joinInboxAdmin ${C1}`]);
    await page.answer(list, { success: true, threads: [T1, T2], totalCount: 2, unreadCount: 4 });

    expect(page.texts('h1')).toEqual(['Support Inbox 4 unread']);
    expect(page.shell.inboxAdminUnreadCount()).toBe(4);
    const rows = [...page.root.querySelectorAll<HTMLElement>('.thread')];
    expect(rows.map((row) => page.texts('.name, .time, .snippet', row))).toEqual([
      ['Ada Byron', 'Yesterday', 'Need help'],
      ['Unknown', '', 'No messages yet'],
    ]);
    expect(rows.map((row) => [row.classList.contains('unread'), page.texts('.dot', row)])).toEqual([
      [true, ['Unread']],
      [false, []],
    ]);
    const initials = rows.map((row) => row.querySelector<HTMLElement>('.initials')!);
    expect(initials.map((node) => [node.textContent, node.style.background])).toEqual([
      ['AB', 'rgb(255, 204, 0)'],
      ['?', 'rgb(99, 102, 241)'],
    ]);
    expect(page.texts('app-inbox-start-panel h2, app-inbox-start-panel .intro')).toEqual([
      'Support Inbox',
      'Select a conversation or broadcast a message to your members',
    ]);
  });

  it('says so when there are no conversations, and hides the badge at zero', async () => {
    const page = await loaded([], 0);
    expect(page.texts('.threads .note')).toEqual(['No conversations yet']);
    expect(page.texts('h1')).toEqual(['Support Inbox']);
  });

  it.each([
    ['takes the read thread off the badge', 3, false, 2],
    ['keeps a badge at zero', 0, false, 0],
    ['keeps the count the service announced before answering', 1, true, 1],
  ])('opening an unread thread marks it read and %s', async (_case, badge, announcedFirst, after) => {
    const page = await loaded([T1, T2], badge);
    await openThread(page, 0);
    expect(page.chat.calls).toEqual([`joinInboxAdmin ${C1}`, `joinInboxThread ${T1.id}`]);
    const read = page.expect(inboxUrl(C1, `/${T1.id}/read`), 'PUT');
    if (announcedFirst) {
      page.chat.inboxAdminUnreadChanged$.next({ communityId: C1, unreadCount: badge });
      page.expect(inboxUrl(C1));
    }
    await page.answer(read, { success: true });
    expect([page.shell.inboxAdminUnreadCount(), page.texts('h1')[0]]).toEqual([
      after,
      after > 0 ? `Support Inbox ${after} unread` : 'Support Inbox',
    ]);
    expect(page.root.querySelector('.thread')!.classList.contains('unread')).toBe(false);
  });

  it('shows the open thread, replies with the trimmed text, and leaves its group for the next thread', async () => {
    const page = await loaded([T1, T2], 0);
    page.root.querySelectorAll<HTMLButtonElement>('.thread')[1]!.click();
    await page.settle();
    const first = page.expect(inboxUrl(C1, `/${T2.id}/messages`));
    expect(first.request.params.get('pageSize')).toBe('50');
    expect(page.texts('.messages .note')).toEqual(['Loading messages...']);
    await page.answer(first, { success: true, messages: [], hasMore: false });
    expect(page.texts('.open-thread h2, .empty')).toEqual(['Unknown', 'No messages in this conversation yet']);
    page.backend.expectNone({ method: 'PUT' });

    expect(page.root.querySelector('textarea')!.placeholder).toBe('Type a reply...');
    await page.type('textarea', '  On it  ');
    await page.press('textarea', 'Enter');
    const reply = page.expect(inboxUrl(C1, `/${T2.id}/messages`), 'POST');
    expect(reply.request.body).toEqual({ content: 'On it' });
    await page.answer(reply, {
      success: true,
      data: inboxMessage('r1', { userId: ME.id, role: 3 }, { content: 'On it' }),
    });
    expect(page.texts('.row.own .content')).toEqual(['On it']);
    expect(page.root.querySelector('textarea')!.value).toBe('');

    await openThread(page, 0);
    expect(page.chat.calls.slice(1)).toEqual([
      `joinInboxThread ${T2.id}`,
      `leaveInboxThread ${T2.id}`,
      `joinInboxThread ${T1.id}`,
    ]);
    page.expect(inboxUrl(C1, `/${T1.id}/read`), 'PUT');
  });

  it.each<[string, () => ReturnType<typeof inboxMessage>, string[], boolean]>([
    [
      "the member's message in the open thread",
      () => inboxMessage('m2', ADA, { chatRoomId: ROOM1 }),
      ['text of m1', 'text of m2'],
      true,
    ],
    [
      "another administrator's reply in it",
      () => inboxMessage('m2', { userId: gid(3), role: 2 }, { chatRoomId: ROOM1 }),
      ['text of m1', 'text of m2'],
      true,
    ],
    [
      'my own reply from another window',
      () => inboxMessage('m2', { userId: ME.id }, { chatRoomId: ROOM1 }),
      ['text of m1'],
      false,
    ],
    [
      'a message of another thread',
      () => inboxMessage('m2', { userId: gid(12) }, { chatRoomId: `inbox_${C1}_${gid(12)}` }),
      ['text of m1'],
      false,
    ],
  ])('live: %s', async (_case, incoming, shown, markedRead) => {
    const page = await loaded([T1, T2], 0);
    await openThread(page, 0);
    page.expect(inboxUrl(C1, `/${T1.id}/read`), 'PUT').flush({ success: true });
    page.chat.inboxMessageReceived$.next(incoming());
    await page.settle();
    expect(page.texts('.content')).toEqual(shown);
    expect(page.backend.match({ method: 'PUT', url: inboxUrl(C1, `/${T1.id}/read`) }).length).toBe(markedRead ? 1 : 0);
    // Every message of the community refreshes the list, without its loading state.
    page.expect(inboxUrl(C1));
    expect(page.texts('.list-panel .note')).toEqual([]);
  });

  it('takes the announced unread count for the community only, and reloads the list', async () => {
    const page = await loaded();
    page.chat.inboxAdminUnreadChanged$.next({ communityId: gid(101), unreadCount: 9 });
    page.chat.inboxMessageReceived$.next(inboxMessage('x', ADA, { communityId: gid(101) }));
    await page.settle();
    expect(page.requests(inboxUrl(C1))).toEqual([]);
    page.chat.inboxAdminUnreadChanged$.next({ communityId: C1, unreadCount: 5 });
    await page.settle();
    expect([page.shell.inboxAdminUnreadCount(), page.texts('h1')[0]]).toEqual([5, 'Support Inbox 5 unread']);
    page.expect(inboxUrl(C1));
  });

  it('finds members to write to once typing pauses, or at once on Enter, and hides what it found on leaving', async () => {
    const page = await loaded();
    page.fakeClock();
    await page.type('#inbox-member-search', 'm');
    await page.type('#inbox-member-search', 'mem');
    await page.advance(299);
    expect(page.requests(MEMBERS_URL)).toEqual([]);
    await page.advance(1);
    const lookup = page.backend.expectOne((request) => request.url === MEMBERS_URL);
    expect(lookup.request.params.toString()).toBe('search=mem&page=1&pageSize=15');
    expect(page.texts('.drop-down .note')).toEqual(['Searching...']);
    await page.answer(lookup, {
      success: true,
      members: [memberRow(21, 0), memberRow(22, 2), memberRow(23, 1), memberRow(24, 3)],
    });
    expect(page.texts('.drop-down .member .name, .drop-down .member .email')).toEqual([
      'M21 Member',
      'm21@example.com',
      'M23 Member',
      'm23@example.com',
    ]);

    await page.type('#inbox-member-search', 'admin');
    await page.press('#inbox-member-search', 'Enter');
    await page.answer(
      page.backend.expectOne((request) => request.url === MEMBERS_URL),
      { success: true, members: [memberRow(22, 2)] },
    );
    expect(page.texts('.drop-down .note')).toEqual(['No members found']);

    // Focus moving into the drop-down keeps it; leaving the search closes it 200 ms later.
    const field = page.root.querySelector('#inbox-member-search')!;
    field.dispatchEvent(
      new FocusEvent('focusout', { bubbles: true, relatedTarget: page.root.querySelector('.drop-down .note') }),
    );
    await page.advance(500);
    expect(page.root.querySelector('.drop-down')).not.toBeNull();
    field.dispatchEvent(new FocusEvent('focusout', { bubbles: true, relatedTarget: null }));
    await page.advance(199);
    expect(page.root.querySelector('.drop-down')).not.toBeNull();
    await page.advance(1);
    expect(page.root.querySelector('.drop-down')).toBeNull();

    await page.type('#inbox-member-search', '');
    const reload = page.expect(inboxUrl(C1));
    expect(reload.request.params.has('search')).toBe(false);
    expect(page.texts('.list-panel .note')).toEqual(['Loading threads...']);
  });

  it.each([
    ['a member with a listed thread opens it', ADA.userId, false],
    ['a member without one starts it at the top of the list', gid(21), true],
  ])('choosing %s', async (_case, userId, started) => {
    const page = await loaded();
    await page.type('#inbox-member-search', 'x');
    await page.press('#inbox-member-search', 'Enter');
    const found = { ...memberRow(21, 0), userId, firstName: 'Found', lastName: 'One' };
    await page.answer(
      page.backend.expectOne((request) => request.url === MEMBERS_URL),
      { success: true, members: [found] },
    );
    button(page, '.drop-down .member').click();
    await page.settle();
    expect(page.root.querySelector<HTMLInputElement>('#inbox-member-search')!.value).toBe('');
    expect(page.root.querySelector('.drop-down')).toBeNull();
    let opened = T1;
    if (started) {
      const create = page.expect(inboxUrl(C1, `/thread-for-member/${userId}`), 'POST');
      opened = { id: gid(53), member: { userId, firstName: 'Found', lastName: 'One' }, isReadByAdmin: true };
      await page.answer(create, { success: true, thread: opened });
    }
    page.expect(inboxUrl(C1, `/${opened.id}/messages`));
    expect(page.texts('.open-thread h2')).toEqual([started ? 'Found One' : 'Ada Byron']);
    expect(page.texts('.thread .name')).toEqual(
      started ? ['Found One', 'Ada Byron', 'Unknown'] : ['Ada Byron', 'Unknown'],
    );
  });

  it('filters to unread threads with a pressed toggle', async () => {
    const page = await loaded();
    await page.click('Unread');
    expect(button(page, '.filter').getAttribute('aria-pressed')).toBe('true');
    expect(page.expect(inboxUrl(C1)).request.params.get('unreadOnly')).toBe('true');
    await page.click('Unread');
    expect(page.expect(inboxUrl(C1)).request.params.has('unreadOnly')).toBe(false);
  });

  it('disables broadcast, search and filter while the inbox is off, but threads still open', async () => {
    const page = await InboxHarness.admin(C1);
    page.shell.selectedAdminCommunity.set({ id: C1, name: 'Engines', supportInboxEnabled: false });
    await page.answer(page.expect(inboxUrl(C1)), { success: true, threads: [T1], unreadCount: 0 });
    expect(['.list-head .primary', '#inbox-member-search', '.filter'].map((s) => button(page, s).disabled)).toEqual([
      true,
      true,
      true,
    ]);
    expect(page.root.querySelector('#inbox-label')).toBeNull();
    await openThread(page, 0);
    expect(page.texts('.open-thread h2')).toEqual(['Ada Byron']);
  });

  it("follows a change of administered community and lets its groups go on close, never the shell's", async () => {
    const page = await loaded([T1, T2], 2);
    await openThread(page, 0);
    page.expect(inboxUrl(C1, `/${T1.id}/read`), 'PUT');
    const other = gid(101);
    page.shell.selectedAdminCommunity.set({ id: other, name: 'Runners' });
    await page.settle();
    expect(page.root.querySelector('.open-thread')).toBeNull();
    expect(page.texts('.list-panel .note')).toEqual(['Loading threads...']);
    await page.answer(page.expect(inboxUrl(other)), { success: true, threads: [], unreadCount: 0 });
    page.fixture.destroy();
    expect(page.chat.calls).toEqual([
      `joinInboxAdmin ${C1}`,
      `joinInboxThread ${T1.id}`,
      `leaveInboxAdmin ${C1}`,
      `leaveInboxThread ${T1.id}`,
      `joinInboxAdmin ${other}`,
      `leaveInboxAdmin ${other}`,
    ]);
  });
});
