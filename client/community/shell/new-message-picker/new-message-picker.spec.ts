import { DmUser } from '../../../api/records/direct-message';
import { DmView } from '../dm-view/dm-view';
import { ViewHarness, community, withCommunities } from '../main-page/testing/view-harness';
import { SEARCH_DEBOUNCE_MS } from './new-message-picker';

const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [GRACE, ALAN, CONVERSATION] = [1, 2, 3].map(gid);
const PEOPLE: DmUser[] = [
  { userId: GRACE, firstName: 'Grace', lastName: 'Hopper' },
  { userId: ALAN, firstName: 'Alan', lastName: 'Turing', profileColor: '#aa3300' },
];

/** Direct-message mode with the picker opened from `opener`, which has the focus. */
async function openPicker() {
  const opener = document.body.appendChild(document.createElement('button'));
  opener.className = 'opener';
  opener.focus();
  const view = await ViewHarness.open(DmView, '/app', (shell) => {
    withCommunities(shell, [community('c1', { userRole: 1 })]);
    shell.dm.enter();
    shell.dm.pickerOpen.set(true);
  });
  const searches = () => view.backend.match((r) => r.url.endsWith('/dm/users'));
  const dialog = () => view.element.querySelector<HTMLElement>('app-new-message-picker [role="dialog"]');
  const field = () => view.element.querySelector<HTMLInputElement>('app-new-message-picker input')!;
  const shown = () => view.texts('app-new-message-picker .results');
  return { view, opener, searches, dialog, field, shown };
}

describe('NewMessagePicker', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    document.querySelectorAll('button.opener').forEach((opener) => opener.remove());
  });

  it('lists people at once, then looks up what was typed once typing pauses for 300 ms', async () => {
    const { view, searches, field, shown, dialog } = await openPicker();
    expect(view.texts('app-new-message-picker h2')).toEqual(['New Message']);
    expect([field().placeholder, document.activeElement]).toEqual(['Search for a user...', field()]);
    expect(dialog()?.getAttribute('aria-labelledby')).toBe(view.element.querySelector('h2')?.id);
    const [first] = searches();
    expect(first.request.params.keys()).toEqual([]);
    expect(shown()).toEqual(['Searching']);
    first.flush({ success: true, users: PEOPLE });
    await view.settle();
    expect(view.texts('app-new-message-picker .user')).toEqual(['Grace Hopper', 'Alan Turing']);
    expect(view.texts('app-new-message-picker .initials')).toEqual(['GH', 'AT']);

    // The lookup's pause runs on intervals and the clock; the view's own timeouts stay real.
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    for (const text of ['g', 'gr ']) {
      field().value = text;
      field().dispatchEvent(new Event('input'));
    }
    await vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS - 1);
    expect(searches()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    const [typed] = searches();
    expect(typed.request.params.get('search')).toBe('gr');
    vi.useRealTimers();

    // A failed lookup keeps what was listed; an empty answer says so.
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    typed.flush({ message: 'down' }, { status: 500, statusText: 'Error' });
    await view.settle();
    expect(view.texts('app-new-message-picker .user')).toEqual(['Grace Hopper', 'Alan Turing']);
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    field().value = 'zz';
    field().dispatchEvent(new Event('input'));
    await vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS);
    vi.useRealTimers();
    searches()[0].flush({ success: true, users: [] });
    await view.settle();
    expect(shown()).toEqual(['No users found']);
  });

  it('closes on choosing someone and opens the conversation with them', async () => {
    const { view, searches, dialog } = await openPicker();
    searches()[0].flush({ success: true, users: PEOPLE });
    await view.settle();
    await view.click('Alan Turing');
    expect(dialog()).toBeNull();
    const start = view.backend.expectOne((r) => r.method === 'POST' && r.url.endsWith('/dm/conversations'));
    expect(start.request.body).toEqual({ targetUserId: ALAN });
    const conversation = { id: CONVERSATION, conversationId: CONVERSATION, otherUser: PEOPLE[1] };
    start.flush({ success: true, conversation });
    await view.settle();
    expect(view.shell.dm.selectedConversation()?.id).toBe(CONVERSATION);
    expect(view.backend.match((r) => r.method === 'GET' && r.url.endsWith('/dm/conversations'))).toHaveLength(1);
    expect(view.texts('h1')).toEqual(['Alan Turing']);
  });

  it.each<[string, (dialog: HTMLElement) => void]>([
    ['Escape', (dialog) => dialog.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))],
    ['the close button', (dialog) => dialog.querySelector<HTMLElement>('[aria-label="Close"]')!.click()],
    ['a click beside it', (dialog) => dialog.parentElement!.querySelector<HTMLElement>('.backdrop')!.click()],
  ])('closes on %s and gives the focus back', async (_, close) => {
    const { view, opener, dialog } = await openPicker();
    close(dialog()!);
    await view.settle();
    expect([dialog(), view.shell.dm.pickerOpen(), document.activeElement]).toEqual([null, false, opener]);
  });
});
