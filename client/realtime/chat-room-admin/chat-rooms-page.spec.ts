import { By } from '@angular/platform-browser';
import { CdkDropList } from '@angular/cdk/drag-drop';
import { settings } from '../../foundation/settings/settings';
import { ChatRoomsHarness, roomsUrl } from './testing/chat-rooms-harness';

const uid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const C = uid(100);
const C2 = uid(200);
const ID = { general: uid(1), lounge: uid(2), alpha: uid(3), plans: uid(4), g1: uid(11), g2: uid(12) };
const PLANS = {
  success: true,
  plans: [
    { id: 'basic', name: 'Basic', isFree: true, priceMonthly: 0 },
    { id: 'gold', name: 'Gold', isFree: false, priceMonthly: 9 },
    { id: 'pro', name: 'Pro', isFree: false, priceMonthly: 20 },
  ],
};
const room = (name: keyof typeof ID, sortOrder: number, extra: object = {}) => ({
  id: ID[name],
  name,
  description: `About ${name}`,
  groupId: null,
  isActive: true,
  isAdminOnly: false,
  isFree: true,
  planIds: [],
  sortOrder,
  ...extra,
});
const ALPHA = room('alpha', 0, { groupId: ID.g1, isFree: false, planIds: ['gold', 'pro'], description: null });
const ROOMS = {
  success: true,
  rooms: [room('general', 1), room('lounge', 0, { isActive: false }), ALPHA],
  groups: [
    { id: ID.g1, name: 'Projects', isActive: true, sortOrder: 0, rooms: [ALPHA] },
    { id: ID.g2, name: 'Voice', isActive: false, sortOrder: 1, rooms: [] },
  ],
};

/** The page with its rooms and plans loaded. */
async function loaded(rooms: object = ROOMS) {
  const page = await ChatRoomsHarness.open(C);
  await page.answer(page.expect(`${settings.apiUrl}/community/${C}/billing-plans`), PLANS);
  await page.answer(page.expect(roomsUrl(C)), rooms);
  return page;
}

describe('ChatRoomsPage', () => {
  it('lists ungrouped rooms and each group in order, with access, description and status', async () => {
    const page = await loaded();
    expect(page.texts('.section-title')).toEqual(['UNGROUPED CHANNELS', 'PROJECTS', 'VOICE']);
    expect(page.texts('.room-name')).toEqual(['lounge', 'general', 'alpha']);
    expect(page.row(ID.lounge).classList).toContain('inactive');
    expect(page.texts('.badge, .description, .status', page.row(ID.alpha))).toEqual(['Premium', '—', 'Active']);
    expect(page.row(ID.alpha).querySelector('.badge')!.getAttribute('title')).toBe('Gold, Pro');
    expect(page.texts('.badge, .description, .status', page.row(ID.lounge))).toEqual([
      'Free',
      'About lounge',
      'Inactive',
    ]);
    expect(page.texts('.empty-group')).toEqual(['No channels in this group. Drag one here or create one.']);

    const collapse = page.root.querySelector<HTMLButtonElement>('.group .collapse')!;
    collapse.click();
    await page.settle();
    expect(collapse.getAttribute('aria-expanded')).toBe('false');
    expect(page.texts('.room-name')).toEqual(['lounge', 'general']);
  });

  it('shows the empty state when the community has neither rooms nor groups', async () => {
    const page = await loaded({ success: true, rooms: [], groups: [] });
    expect(page.texts('.empty-state h2, .empty-state p')).toEqual([
      'No chat rooms yet',
      'Create your first chat room so members can start chatting.',
    ]);
  });

  it('reloads rooms and plans for a newly administered community, dropping the old rooms', async () => {
    const page = await loaded();
    page.adminCommunity.set({ id: C2, name: 'Other' } as never);
    await page.settle();
    expect(page.texts('.room-name')).toEqual([]);
    expect(page.texts('[role="status"]')).toEqual(['Loading chat rooms...']);
    page.expect(`${settings.apiUrl}/community/${C2}/billing-plans`);
    await page.answer(page.expect(roomsUrl(C2)), { success: true, rooms: [room('plans', 0)], groups: [] });
    expect(page.texts('.room-name')).toEqual(['plans']);
  });

  it.each([
    ['a blank name', '  ', null, '.form-error', 'Name is required'],
    ['no access level', 'news', null, '[role="alert"]', '⚠️ Please select an access level'],
    ['paid without a plan', 'news', 'paid', '[role="alert"]', '⚠️ Please select at least one plan'],
  ])('refuses to save a room with %s and sends nothing', async (_case, name, access, selector, shown) => {
    const page = await loaded();
    await page.click('+ New Chat Room');
    await page.type('input[name="name"]', name);
    if (access) page.root.querySelector<HTMLInputElement>(`input[value="${access}"]`)!.click();
    await page.submit();
    expect(page.texts(`[role="dialog"] ${selector}`)).toEqual([shown]);
    page.backend.expectNone({ method: 'POST' });
  });

  it('creates a room in the group it was added to with a trimmed body, then reloads', async () => {
    const page = await loaded();
    await page.click('Add Room', page.root.querySelector('.group')!);
    expect(page.texts('[role="dialog"] h2')).toEqual(['Create Chat Room']);
    await page.type('input[name="name"]', '  plans  ');
    await page.type('textarea', '   ');
    page.root.querySelector<HTMLButtonElement>('#room-admin-only')!.click();
    page.root.querySelector<HTMLInputElement>('input[value="paid"]')!.click();
    await page.settle();
    page.root.querySelectorAll<HTMLInputElement>('.plan input')[1].click();
    await page.submit();
    expect(page.texts('[role="dialog"] button[type="submit"]')).toEqual(['Saving...']);

    const create = page.expect(roomsUrl(C), 'POST');
    expect(create.request.body).toEqual({
      name: 'plans',
      groupId: ID.g1,
      isActive: true,
      isAdminOnly: true,
      isFree: false,
      planIds: ['pro'],
    });
    await page.answer(create, { success: true });
    expect(page.root.querySelector('[role="dialog"]')).toBeNull();
    expect(page.texts('[role="status"]')).toEqual(['Loading chat rooms...']);
    expect(page.texts('.room-name')).toEqual(['lounge', 'general', 'alpha']);
    page.expect(roomsUrl(C));
  });

  it.each([
    ['a refusal', { success: false, message: 'Name taken' }, 200, 'Name taken'],
    ['a failure with a reason', { message: 'Room not found' }, 404, 'Room not found'],
    ['a failure without one', {}, 500, 'Failed to update chat room'],
  ])('edits a room with its values and shows %s inside the form', async (_case, body, status, shown) => {
    const page = await loaded();
    page.row(ID.general).click();
    await page.settle();
    expect(page.texts('[role="dialog"] h2')).toEqual(['Edit Chat Room']);
    expect(page.root.querySelector<HTMLInputElement>('input[name="name"]')!.value).toBe('general');
    await page.submit();
    const update = page.expect(roomsUrl(C, `/${ID.general}`), 'PUT');
    expect(update.request.body).toEqual({
      name: 'general',
      description: 'About general',
      isActive: true,
      isAdminOnly: false,
      isFree: true,
      planIds: [],
    });
    await page.answer(update, body, status);
    expect(page.texts('[role="dialog"] .form-error')).toEqual([shown]);
    expect(page.texts('[role="dialog"] button[type="submit"]')).toEqual(['Save Changes']);
  });

  it('moves the only room of a group to the ungrouped list and sends the whole order', async () => {
    const page = await loaded();
    const ungrouped = page.fixture.debugElement.query(By.css('#ungrouped')).injector.get(CdkDropList);
    const source = page.fixture.debugElement.query(By.css(`#group-${ID.g1}`)).injector.get(CdkDropList);
    ungrouped.dropped.emit({
      previousContainer: source,
      container: ungrouped,
      previousIndex: 0,
      currentIndex: 1,
    } as never);
    await page.settle();

    expect(page.texts('#ungrouped .room-name')).toEqual(['lounge', 'alpha', 'general']);
    expect(page.texts(`#group-${ID.g1} .empty-group`)).toEqual([
      'No channels in this group. Drag one here or create one.',
    ]);
    const reorder = page.expect(roomsUrl(C, '/reorder'), 'PUT');
    expect(reorder.request.body).toEqual({
      items: [
        { id: ID.lounge, sortOrder: 0 },
        { id: ID.alpha, sortOrder: 1 },
        { id: ID.general, sortOrder: 2 },
      ],
    });
    await page.answer(reorder, { success: true, rooms: [room('plans', 0)], groups: [] });
    expect(page.texts('.room-name')).toEqual(['plans']);
  });

  it('moves a room across list edges by keyboard, keeping focus on its button', async () => {
    const page = await loaded();
    const down = () => page.row(ID.general).querySelectorAll<HTMLButtonElement>('.move')[1];
    expect(page.row(ID.lounge).querySelector<HTMLButtonElement>('.move')!.disabled).toBe(true);
    down().focus();
    down().click();
    await page.settle();
    expect(page.texts(`#group-${ID.g1} .room-name`)).toEqual(['general', 'alpha']);
    expect(document.activeElement).toBe(down());
    expect(page.texts('.move-notice')).toEqual(['general moved to position 1 in Projects']);
    expect(page.expect(roomsUrl(C, '/reorder'), 'PUT').request.body.items).toEqual([
      { id: ID.lounge, sortOrder: 0 },
      { id: ID.general, groupId: ID.g1, sortOrder: 0 },
      { id: ID.alpha, groupId: ID.g1, sortOrder: 1 },
    ]);
  });
});

describe('ChatRoomsPage actions', () => {
  afterEach(() => vi.useRealTimers());

  it('deletes only after confirmation, one row at a time, and reloads', async () => {
    const page = await loaded();
    await page.click('Delete', page.row(ID.general));
    expect(page.texts('.row-actions button', page.row(ID.general)).slice(-2)).toEqual(['Confirm Delete', 'Cancel']);
    await page.click('Delete Group');
    expect(page.texts('.confirm')).toEqual(['Confirm Delete']);
    expect(page.texts('.confirm', page.root.querySelector('.group')!)).toEqual(['Confirm Delete']);
    await page.click('Cancel', page.root.querySelector('.group')!);
    expect(page.texts('.confirm')).toEqual([]);
    page.backend.expectNone({ method: 'DELETE' });

    await page.click('Delete', page.row(ID.lounge));
    await page.click('Confirm Delete');
    await page.answer(page.expect(roomsUrl(C, `/${ID.lounge}`), 'DELETE'), { success: true });
    expect(page.texts('.confirm')).toEqual([]);
    page.expect(roomsUrl(C));
  });

  type Case = [
    string,
    (page: ChatRoomsHarness) => Promise<void>,
    string,
    string,
    object | null,
    object,
    number,
    string,
  ];
  const group = (page: ChatRoomsHarness) => page.root.querySelector('.group')!;
  const nameGroup = async (page: ChatRoomsHarness, name: string) => {
    await page.type('input[name="groupName"]', name);
    await page.submit();
  };
  it.each<Case>([
    [
      'creating a group fails',
      async (page) => {
        await page.click('+ New Group');
        await nameGroup(page, ' Voice ');
      },
      'POST',
      '/groups',
      { name: 'Voice' },
      { message: 'ignored' },
      500,
      'Failed to create group',
    ],
    [
      'saving a group is refused',
      async (page) => {
        await page.click('Edit Group', group(page));
        await nameGroup(page, 'Work');
      },
      'PUT',
      `/groups/${ID.g1}`,
      { name: 'Work', isActive: true },
      { success: false, message: 'Name taken' },
      200,
      'Name taken',
    ],
    [
      'switching a group fails',
      (page) => page.click('Toggle Active', group(page)),
      'PUT',
      `/groups/${ID.g1}`,
      { name: 'Projects', isActive: false },
      {},
      500,
      'Failed to update group',
    ],
    [
      'deleting a room fails with a reason',
      async (page) => {
        await page.click('Delete', page.row(ID.general));
        await page.click('Confirm Delete');
      },
      'DELETE',
      `/${ID.general}`,
      null,
      { message: 'Chat room not found.' },
      404,
      'Chat room not found.',
    ],
    [
      'deleting a group fails',
      async (page) => {
        await page.click('Delete Group', group(page));
        await page.click('Confirm Delete');
      },
      'DELETE',
      `/groups/${ID.g1}`,
      null,
      {},
      500,
      'Failed to delete group',
    ],
    [
      'a reorder is refused',
      async (page) => {
        page.row(ID.alpha).querySelector<HTMLButtonElement>('.move')!.click();
        await page.settle();
      },
      'PUT',
      '/reorder',
      null,
      { success: false },
      200,
      'Failed to reorder chat rooms',
    ],
  ])('when %s shows why in the banner', async (_case, act, method, tail, body, answer, status, shown) => {
    const page = await loaded();
    await act(page);
    const request = page.expect(roomsUrl(C, tail), method);
    if (body) expect(request.request.body).toEqual(body);
    await page.answer(request, answer, status);
    expect(page.texts('.banner span')).toEqual([shown]);
    expect(page.texts('.confirm')).toEqual([]);
    page.backend.expectNone(roomsUrl(C));
  });

  it.each([
    [{ success: false, message: 'Not an administrator' }, 200, 'Not an administrator'],
    [{ message: 'ignored' }, 500, 'Failed to load chat rooms'],
  ])('shows a failed load %j until dismissed', async (answer, status, shown) => {
    const page = await ChatRoomsHarness.open(C);
    await page.answer(page.expect(roomsUrl(C)), answer, status);
    expect(page.texts('.banner span')).toEqual([shown]);
    await page.click('×');
    expect(page.root.querySelector('.banner')).toBeNull();
  });

  it('saves a group with Enter and reloads', async () => {
    const page = await loaded();
    await page.click('+ New Group');
    expect(page.texts('[role="dialog"] h2')).toEqual(['Create Group']);
    await nameGroup(page, 'Voice');
    await page.answer(page.expect(roomsUrl(C, '/groups'), 'POST'), { success: true });
    expect(page.root.querySelector('[role="dialog"]')).toBeNull();
    page.expect(roomsUrl(C));
  });

  it('copies a room id and says so for two seconds', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const page = await loaded();
    vi.useFakeTimers();
    const copy = page.row(ID.general).querySelector<HTMLButtonElement>('.copy')!;
    expect(copy.title).toBe(ID.general);
    copy.click();
    await vi.advanceTimersByTimeAsync(0);
    page.fixture.detectChanges();
    expect(writeText).toHaveBeenCalledWith(ID.general);
    expect(copy.textContent!.trim()).toBe('Copied!');
    expect(page.root.querySelector('[role="dialog"]')).toBeNull();

    await vi.advanceTimersByTimeAsync(1999);
    page.fixture.detectChanges();
    expect(copy.textContent!.trim()).toBe('Copied!');
    await vi.advanceTimersByTimeAsync(1);
    page.fixture.detectChanges();
    expect(copy.textContent!.trim()).toBe('ID');
  });

  it('opens the room form as a labelled modal that takes focus and gives it back on Escape', async () => {
    const page = await loaded();
    const opener = page.root.querySelector<HTMLButtonElement>('.toolbar .primary')!;
    opener.focus();
    opener.click();
    await page.settle();
    const dialog = page.root.querySelector<HTMLElement>('[role="dialog"]')!;
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(document.getElementById(dialog.getAttribute('aria-labelledby')!)!.textContent).toBe('Create Chat Room');
    expect(dialog.contains(document.activeElement)).toBe(true);

    dialog.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await page.settle();
    expect(page.root.querySelector('[role="dialog"]')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});
