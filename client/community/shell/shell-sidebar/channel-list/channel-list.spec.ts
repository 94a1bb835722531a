import { ChatRoom } from '../../../../api/records/chat';
import { Community, CommunityHome } from '../../../../api/records/community';
import { ViewHarness, community, withCommunities } from '../../main-page/testing/view-harness';
import { ShellState } from '../../shell-state';
import { ChannelList } from './channel-list';

const DAY_MS = 86_400_000;
const ROOMS: ChatRoom[] = [
  { id: 'r1', name: 'general' },
  { id: 'r2', name: 'vip', isLocked: true },
];
const GROUP_ROOMS: ChatRoom[] = [{ id: 'r3', name: 'charts' }];

function show(shell: ShellState, home: Partial<CommunityHome> | null, summary: Partial<Community> = {}): void {
  const [entry] = withCommunities(shell, [community('c1', { bannerColor: '#336699', ...summary })]);
  shell.selectedCommunity.set(entry);
  shell.communityHomeData.set(home && { ...community('c1'), ...home });
  shell.rooms.ungroupedRooms.set(ROOMS);
  shell.rooms.groups.set([{ id: 'g1', name: 'Trading Floor', rooms: GROUP_ROOMS }]);
}

const open = (home: Partial<CommunityHome> | null, summary?: Partial<Community>) =>
  ViewHarness.open(ChannelList, '/app/community/c1', (shell) => show(shell, home, summary));

function links(list: ViewHarness<ChannelList>): string[] {
  const names = list.texts('a');
  return [...list.element.querySelectorAll('a')].map((a, at) => `${names[at]} → ${a.getAttribute('href')}`);
}

describe('ChannelList', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each<[string, Partial<CommunityHome> | null, Partial<Community>, string[], string[]]>([
    ['no home payload', null, {}, ['CHAT', 'SETTINGS'], ['Notification Settings → /app/community/c1/preferences']],
    [
      'a bare home payload',
      {},
      {},
      ['CHAT', 'SUPPORT', 'SETTINGS'],
      ['Contact Creator → /app/community/c1/inbox', 'Notification Settings → /app/community/c1/preferences'],
    ],
    [
      'an inbox switched off in the payload',
      { supportInboxEnabled: false, supportInboxLabel: 'Ask us' },
      { supportInboxEnabled: true },
      ['CHAT', 'SETTINGS'],
      ['Notification Settings → /app/community/c1/preferences'],
    ],
    [
      'an inbox switched off only in the summary',
      {},
      { supportInboxEnabled: false },
      ['CHAT', 'SETTINGS'],
      ['Notification Settings → /app/community/c1/preferences'],
    ],
    [
      'a labelled inbox and the referral program',
      { supportInboxLabel: 'Ask the Team', affiliateEnabled: true },
      {},
      ['CHAT', 'SUPPORT', 'SETTINGS'],
      [
        'Ask the Team → /app/community/c1/inbox',
        'Notification Settings → /app/community/c1/preferences',
        'Referral Program → /app/community/c1/affiliate',
      ],
    ],
    [
      'picks, content and an upgrade offer',
      {
        supportInboxEnabled: false,
        stockPickListCount: 2,
        stockPickLists: [
          { id: 'p1', name: 'Growth', unseenCount: 3 },
          { id: 'p2', name: 'Dividends', isLocked: true },
        ],
        postCount: 12,
        courses: [{ id: 'k1', isFree: true }],
        courseCount: 1,
        plans: [{}, {}],
      },
      {},
      ['CHAT', 'MARKET PICKS', 'CONTENT', 'SETTINGS'],
      [
        'Growth 3 new → /app/community/c1/picks/p1',
        'Dividends → /app/community/c1/upgrade',
        'Posts 12 → /app/community/c1?tab=posts',
        'Courses 1 → /app/community/c1/course/k1',
        'Upgrade Membership → /app/community/c1/upgrade',
        'Notification Settings → /app/community/c1/preferences',
      ],
    ],
  ])('with %s shows its sections and links', async (_, home, summary, headings, targets) => {
    const list = await open(home, summary);
    expect(list.texts('h2')).toEqual(headings);
    expect(links(list)).toEqual(targets);
    expect(list.control('Community Home')).toBeDefined();
  });

  it('shows the next event first and leads to it', async () => {
    const soon = new Date(Date.now() + 3 * DAY_MS).toISOString();
    const later = new Date(Date.now() + 9 * DAY_MS).toISOString();
    const past = new Date(Date.now() - DAY_MS).toISOString();
    const events = [
      { id: 'e2', title: 'Later', eventDateUtc: later },
      { id: 'e1', title: 'Open Q&A', eventDateUtc: soon },
      { id: 'e0', title: 'Over', eventDateUtc: past },
    ];
    const list = await open({ events, supportInboxEnabled: false });
    const card = list.element.querySelector('a.event')!;
    expect(list.element.firstElementChild).toBe(card);
    expect(card.getAttribute('href')).toBe('/app/community/c1/event/e1');
    expect(list.texts('.event-kicker, .event-title')).toEqual(['NEXT EVENT', 'Open Q&A']);
    expect(list.texts('.event-when')[0]).toMatch(/ at /);
  });

  it('draws rooms with their marks and keeps the bell apart from opening the room', async () => {
    const list = await open(null);
    const shell = list.shell;
    shell.rooms.unreadRoomIds.set(new Set(['r1']));
    shell.rooms.notificationRoomIds.set(new Set(['r2']));
    shell.rooms.selectedRoom.set(ROOMS[1]);
    shell.communityHomeMode.set(false);
    await list.settle();
    expect(list.texts('.room .item')).toEqual(['general (unread)', 'vip', 'charts']);
    expect(list.texts('.item.unread')).toEqual(['general (unread)']);
    expect(list.element.querySelectorAll('.room .lock')).toHaveLength(1);
    expect(list.texts('h3')).toEqual(['TRADING FLOOR']);
    const bells = [...list.element.querySelectorAll('.bell')].map((b) => [
      b.getAttribute('aria-label'),
      b.getAttribute('aria-pressed'),
    ]);
    expect(bells).toEqual([
      ['Notifications for #general', 'false'],
      ['Notifications for #vip', 'true'],
      ['Notifications for #charts', 'false'],
    ]);

    // The open room is the active item only while the room view shows.
    expect(list.texts('.item.active')).toEqual(['vip']);
    expect(list.element.querySelector<HTMLElement>('.item.active')!.style.background).toBe('rgba(51, 102, 153, 0.18)');
    shell.communityHomeMode.set(true);
    await list.settle();
    expect(list.texts('.item.active')).toEqual(['Community Home']);

    const toggle = vi.spyOn(shell.rooms, 'toggleNotifications').mockImplementation(() => undefined);
    const select = vi.spyOn(shell, 'selectRoom').mockImplementation(() => undefined);
    await list.click('Notifications for #general');
    expect(toggle).toHaveBeenCalledWith(ROOMS[0]);
    expect(select).not.toHaveBeenCalled();
    await list.click('charts');
    expect(select).toHaveBeenCalledWith(GROUP_ROOMS[0]);

    await list.click('TRADING FLOOR');
    expect(list.texts('.room .item')).toEqual(['general (unread)', 'vip']);
  });
});
