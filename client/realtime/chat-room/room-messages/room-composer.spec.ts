import { DELETE_FAILED_TEXT } from './room-composer';
import { ADA, ME, OTHER_ROOM, ROOM, RoomHarness, gid, stored } from './testing';

const [A, B, MINE, THEIRS, S1] = [11, 12, 13, 14, 15].map(gid);

const texts = (h: RoomHarness) =>
  h.messages.messages().map((m) => `${m.content}${m.sendState ? `:${m.sendState}` : ''}`);

async function openWith(...messages: ReturnType<typeof stored>[]): Promise<RoomHarness> {
  const h = new RoomHarness();
  await h.openRoom({ messages });
  h.take('/read');
  return h;
}

describe('RoomComposer', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([true, false])('shows a send at once and ends with one stored copy (hub first: %s)', async (hubFirst) => {
    const h = await openWith();
    h.composer.setText('  hello ');
    h.composer.submit();
    expect(h.composer.text()).toBe('');
    expect(texts(h)).toEqual(['hello:sending']);
    const request = h.expect(`/chatrooms/${ROOM}/messages`, 'POST');
    expect(request.request.body).toEqual({ content: 'hello' });
    const server = stored(S1, 5, { content: 'hello', author: { userId: ME, firstName: 'Sam', lastName: 'Shaw' } });
    if (hubFirst) h.messages.receive(server);
    request.flush({ success: true, data: server });
    if (!hubFirst) h.messages.receive(server);
    expect(h.ids()).toEqual([S1]);
  });

  it('keeps a failed send as not sent; a retry sends the same request and a discard removes it', async () => {
    const h = await openWith(stored(A, 1));
    h.composer.startReply(h.messages.messages()[0]);
    h.composer.setText('reply');
    h.composer.submit(['u9']);
    expect(h.composer.text()).toBe('');
    h.composer.setText('second');
    h.composer.submit();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const [first, second] = h.backend.match((r) => r.method === 'POST' && r.url.endsWith('/messages'));
    first.flush({ success: false, message: 'nope' });
    second.error(new ProgressEvent('offline'));
    expect(texts(h)).toEqual([A, 'reply:failed', 'second:failed']);
    // The service's own reason stays with the copy; a lost connection gives none.
    expect(h.messages.messages().map((m) => m.sendError)).toEqual([undefined, 'nope', undefined]);
    expect(h.messages.messages()[1].replyToAuthorName).toBe('Ada Lovelace');

    const [, failedReply, failedSecond] = h.ids();
    h.composer.retry(failedReply);
    expect(texts(h)[1]).toBe('reply:sending');
    const again = h.expect(`/chatrooms/${ROOM}/messages`, 'POST');
    expect(again.request.body).toEqual({ content: 'reply', replyToMessageId: A, mentionedUserIds: ['u9'] });
    again.flush({ success: true, data: stored(S1, 6, { content: 'reply' }) });
    h.composer.discard(failedSecond);
    expect(h.ids()).toEqual([A, S1]);
  });

  it('removes a deleted message only when the service confirms, and says why when it refuses', async () => {
    const h = await openWith(stored(A, 1), stored(B, 2));
    const [a, b] = h.messages.messages();
    h.composer.delete(a);
    h.composer.delete(b);
    expect(h.ids()).toEqual([A, B]);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    h.expect(`/messages/${A}`, 'DELETE').flush({ success: false, message: 'Not yours' });
    h.expect(`/messages/${B}`, 'DELETE').error(new ProgressEvent('offline'));
    expect(h.ids()).toEqual([A, B]);
    expect([...h.composer.deleteErrors()]).toEqual([
      [A, 'Not yours'],
      [B, DELETE_FAILED_TEXT],
    ]);
    h.composer.delete(a);
    expect(h.composer.deleteErrors().has(A)).toBe(false);
    h.expect(`/messages/${A}`, 'DELETE').flush({ success: true });
    expect(h.ids()).toEqual([B]);
  });

  it('keeps each room’s unsent text across room switches', async () => {
    const h = await openWith();
    h.composer.setText('half a thought');
    h.shell.selectRoom({ id: OTHER_ROOM, name: 'other' });
    expect(h.composer.text()).toBe('');
    h.composer.setText('elsewhere');
    h.shell.selectRoom({ id: ROOM, name: ROOM });
    expect(h.composer.text()).toBe('half a thought');
  });

  it('edits through the service and leaves the list to the hub; Escape ends an edit, then a reply', async () => {
    const own = stored(MINE, 1, { content: 'old', author: { userId: ME, firstName: 'Sam', lastName: 'Shaw' } });
    const h = await openWith(own, stored(THEIRS, 2, { author: { userId: ADA, firstName: 'Ada', lastName: 'L' } }));
    expect(h.composer.lastOwnMessage()?.id).toBe(MINE);
    h.composer.startReply(h.messages.messages()[1]);
    h.composer.startEdit(own);
    expect([h.composer.replyTo(), h.composer.text()]).toEqual([null, 'old']);
    h.composer.setText('new');
    h.composer.submit();
    const edit = h.expect(`/messages/${MINE}`, 'PUT');
    expect(edit.request.body).toEqual({ content: 'new' });
    edit.flush({ success: true });
    expect([h.composer.editing(), h.composer.text(), h.messages.messages()[0].content]).toEqual([null, '', 'old']);

    h.composer.startReply(own);
    h.composer.startEdit(own);
    expect(h.composer.cancel()).toBe(true);
    expect([h.composer.editing(), h.composer.replyTo(), h.composer.text()]).toEqual([null, null, '']);
    expect(h.composer.cancel()).toBe(false);
  });

  it('toggles a reaction at once, then takes the reactions the service answers with', async () => {
    const h = await openWith(stored(A, 1, { reactions: [{ emoji: '👍', count: 1, userIds: [ADA] }] }));
    h.composer.toggleReaction(h.messages.messages()[0], '👍');
    expect(h.messages.messages()[0].reactions).toEqual([{ emoji: '👍', count: 2, userIds: [ADA, ME] }]);
    const answer = [{ emoji: '👍', count: 3, userIds: [ADA, ME, 'x'] }];
    h.expect(`/messages/${A}/reactions`, 'POST').flush({ success: true, data: stored(A, 1, { reactions: answer }) });
    expect(h.messages.messages()[0].reactions).toEqual(answer);
  });
});
