import { DmConversation } from '../../../../api/records/direct-message';
import { ViewHarness, community } from '../../main-page/testing/view-harness';
import { ShellState } from '../../shell-state';
import { ConversationList } from './conversation-list';
import { conversationTime } from './conversation-time';

const NOW = new Date('2026-03-20T12:00:00Z');
const ago = (ms: number) => new Date(NOW.getTime() - ms).toISOString();
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

describe('conversationTime', () => {
  it.each([
    [ago(0), 'now'],
    [ago(59_999), 'now'],
    [ago(-5 * MINUTE), 'now'],
    [ago(MINUTE), '1m'],
    [ago(59 * MINUTE + 59_999), '59m'],
    [ago(HOUR), '1h'],
    [ago(DAY - 1), '23h'],
    [ago(DAY), '1d'],
    [ago(7 * DAY - 1), '6d'],
    [ago(7 * DAY), 'Mar 13'],
    ['2025-12-25T12:00:00Z', 'Dec 25'],
    [null, ''],
    ['not a date', ''],
  ])('%j is %j', (at, shown) => {
    expect(conversationTime(at, NOW, 'en-US')).toBe(shown);
  });
});

const conversation = (id: string, fields: Partial<DmConversation> = {}): DmConversation => ({
  id,
  conversationId: `room-${id}`,
  otherUser: { userId: `u-${id}`, firstName: 'grace', lastName: 'hopper', profileColor: '#aa3300' },
  lastMessageAt: new Date().toISOString(),
  lastMessageSnippet: `Hello from ${id}`,
  ...fields,
});

async function openList(eligible: boolean, prepare: (shell: ShellState) => void) {
  return ViewHarness.open(ConversationList, '/app', (shell) => {
    shell.ownedCommunities.set([community('a', { userRole: eligible ? 1 : 0 })]);
    prepare(shell);
  });
}

describe('ConversationList', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each<[string, boolean, (shell: ShellState) => void, string[]]>([
    [
      'a user without a paid membership',
      false,
      () => undefined,
      ['Membership Required', 'Direct messaging is available to members with an active membership.'],
    ],
    ['a loading list', true, (shell) => shell.dm.loading.set(true), ['Loading conversations']],
    [
      'an empty list',
      true,
      () => undefined,
      ['No conversations yet', 'Start a conversation with someone!', 'New Message'],
    ],
  ])('for %s says so', async (_, eligible, prepare, notice) => {
    const list = await openList(eligible, prepare);
    expect(list.texts('.notice')).toEqual([notice.join(' ')]);
    expect(list.control('New message') !== undefined).toBe(eligible);
  });

  it.each(['New message', 'New Message'])('opens the new-message picker from "%s"', async (button) => {
    const list = await openList(true, () => undefined);
    await list.click(button);
    expect(list.shell.dm.pickerOpen()).toBe(true);
  });

  it('draws each conversation, marks the unread and the open one, and opens one on click', async () => {
    const first = conversation('1', { hasUnread: true });
    const second = conversation('2', {
      otherUser: { userId: 'u2', firstName: '', lastName: '', profileImageUrl: 'https://img.test/a.png' },
      lastMessageSnippet: null,
    });
    const third = conversation('3', { otherUser: { userId: 'u3', firstName: '', lastName: '' } });
    const list = await openList(true, (shell) => {
      shell.dm.conversations.set([first, second, third]);
      shell.dm.selectedConversation.set(second);
    });
    expect(list.texts('.conversation')).toEqual(['grace hopper now Hello from 1', 'now', 'now Hello from 3']);
    expect(list.texts('.initials')).toEqual(['GH', '?']);
    const swatches = [...list.element.querySelectorAll<HTMLElement>('.initials')].map((node) => node.style.background);
    expect(swatches).toEqual(['rgb(170, 51, 0)', 'rgb(88, 101, 242)']);
    expect(list.element.querySelector('img')?.getAttribute('src')).toBe('https://img.test/a.png');
    expect(list.element.querySelectorAll('.conversation.unread')).toHaveLength(1);
    expect(list.element.querySelectorAll('.conversation.unread .dot')).toHaveLength(1);
    expect(list.element.querySelectorAll('.conversation')[1].classList).toContain('active');

    const select = vi.spyOn(list.shell, 'selectConversation').mockImplementation(() => undefined);
    list.element.querySelector<HTMLElement>('.conversation')!.click();
    expect(select).toHaveBeenCalledWith(first);
  });
});
