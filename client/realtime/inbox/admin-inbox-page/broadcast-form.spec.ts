import { C1, gid, inboxUrl } from '../testing/inbox-harness';
import { AdminPage, MEMBERS_URL, T1, T2, button, loaded, memberRow, openThread } from '../testing/admin-fixtures';

describe('BroadcastForm', () => {
  afterEach(() => vi.useRealTimers());

  async function form(page: AdminPage) {
    await page.click('Broadcast');
    return page.root.querySelector('app-inbox-broadcast-form')!;
  }

  it('opens in place of the open thread, empty each time', async () => {
    const page = await loaded([T1, T2], 0);
    await openThread(page, 0);
    await form(page);
    expect(page.root.querySelector('.open-thread')).toBeNull();
    expect(page.chat.calls.at(-1)).toBe(`leaveInboxThread ${T1.id}`);
    expect(page.texts('.broadcast h2')).toEqual(['Broadcast Message']);
    await page.type('#broadcast-text', 'draft');
    page.root.querySelectorAll<HTMLInputElement>('input[name="audience"]')[1]!.click();
    await page.settle();
    await page.click('Close broadcast');
    expect(page.root.querySelector('app-inbox-start-panel')).not.toBeNull();
    await form(page);
    expect(page.root.querySelector<HTMLTextAreaElement>('#broadcast-text')!.value).toBe('');
    expect(page.root.querySelector<HTMLInputElement>('input[name="audience"]')!.checked).toBe(true);
  });

  it.each<[string, object, number, string]>([
    ['a success', { success: true, sentCount: 3 }, 200, 'Message sent to 3 member(s)'],
    ['a refusal', { success: false, message: 'Nobody to send to' }, 200, 'Nobody to send to'],
    ['a failure with a reason', { message: 'Too long' }, 400, 'Too long'],
    ['a failure without one', {}, 500, 'Failed to send broadcast'],
  ])('to all members, with %s, says so on the result line', async (_case, answer, status, line) => {
    const page = await loaded([T1, T2], 0);
    await form(page);
    const send = () => button(page, '.broadcast .send');
    expect(send().disabled).toBe(true);
    await page.type('#broadcast-text', '  Meetup on Friday  ');
    send().click();
    await page.settle();
    expect([send().textContent!.trim(), send().disabled]).toEqual(['Sending...', true]);
    const request = page.expect(inboxUrl(C1, '/broadcast'), 'POST');
    expect(request.request.body).toEqual({ content: 'Meetup on Friday', sendToAll: true, memberIds: [] });
    await page.answer(request, answer, status);
    expect(page.texts('.result')).toEqual([line]);
    const sent = status === 200 && (answer as { success: boolean }).success;
    expect(page.root.querySelector<HTMLTextAreaElement>('#broadcast-text')!.value).toBe(
      sent ? '' : '  Meetup on Friday  ',
    );
    expect(page.requests(inboxUrl(C1)).length).toBe(sent ? 1 : 0);
  });

  it('to chosen members: refuses an empty choice, adds found members as chips and removes them again', async () => {
    const page = await loaded([T1, T2], 0);
    await form(page);
    page.root.querySelectorAll<HTMLInputElement>('input[name="audience"]')[1]!.click();
    await page.settle();
    await page.type('#broadcast-text', 'Hello you');
    await page.click('Send Broadcast');
    expect(page.texts('.result')).toEqual(['Choose at least one member to send to, or send to all members.']);
    expect(page.requests(inboxUrl(C1, '/broadcast'), 'POST')).toEqual([]);

    expect(page.root.querySelector<HTMLInputElement>('#broadcast-search')!.placeholder).toBe(
      'Search members to add...',
    );
    page.fakeClock();
    await page.type('#broadcast-search', 'mem');
    await page.advance(300);
    const lookup = page.backend.expectOne((request) => request.url === MEMBERS_URL);
    expect(lookup.request.params.get('pageSize')).toBe('20');
    await page.answer(lookup, { success: true, members: [memberRow(21, 0), memberRow(22, 2), memberRow(23, 1)] });
    await page.click('M21 Member m21@example.com');
    await page.click('M23 Member m23@example.com');
    expect(page.texts('.chip')).toEqual(['M21 Member ×', 'M23 Member ×']);
    expect(page.texts('.broadcast app-inbox-member-results .name')).toEqual([]);
    await page.click('Remove M21 Member');
    expect(page.texts('.chip')).toEqual(['M23 Member ×']);
    expect(page.texts('.broadcast app-inbox-member-results .name')).toEqual(['M21 Member']);

    await page.click('Send Broadcast');
    const request = page.expect(inboxUrl(C1, '/broadcast'), 'POST');
    expect(request.request.body).toEqual({ content: 'Hello you', sendToAll: false, memberIds: [gid(23)] });
  });
});
