import { Community } from '../../api/records/community';
import { SELECTED_ADMIN_COMMUNITY_KEY } from './shell-state';
import { ShellHarness, roomsAnswer } from './testing/shell-harness';

/** A GUID-shaped id, as the service hands out. */
const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const [A, B, C, NEW, FIRST] = [1, 2, 3, 4, 31].map(gid);
const community = (id: string, userRole: 0 | 1 | 2 | 3 = 0): Community => ({ id, name: `Community ${id}`, userRole });

describe('ShellState', () => {
  let h: ShellHarness;
  beforeEach(() => {
    localStorage.clear();
    h = new ShellHarness();
  });

  function communities(...list: Community[]): void {
    h.expect('/community/mine').flush({ success: true, communities: list });
  }

  it('builds the rail after the home entry and picks the stored administered community', () => {
    localStorage.setItem(SELECTED_ADMIN_COMMUNITY_KEY, B);
    h.shell.fetchMyCommunities();
    communities(community(A, 3), community(B, 2), community(C, 1));
    expect(h.shell.communities().map((c) => c.id)).toEqual(['home', A, B, C]);
    expect(h.shell.selectedAdminCommunity()?.id).toBe(B);
    expect(h.shell.dmEligible()).toBe(true);
  });

  it('replaces a stored administered community that is no longer administered, and overwrites the key', () => {
    localStorage.setItem(SELECTED_ADMIN_COMMUNITY_KEY, 'gone');
    h.shell.fetchMyCommunities();
    communities(community(A, 0), community(B, 2), community(C, 3));
    expect(h.shell.selectedAdminCommunity()?.id).toBe(B);
    expect(localStorage.getItem(SELECTED_ADMIN_COMMUNITY_KEY)).toBe(B);
  });

  it('makes the newest administered community the administered one after creating a community', async () => {
    h.shell.fetchMyCommunities();
    communities(community(A, 3));
    await h.go('/app/admin/create-community');
    await h.go('/app/admin/dashboard');
    communities(community(A, 3), community(NEW, 3));
    expect(h.shell.selectedAdminCommunity()?.id).toBe(NEW);
  });

  it('takes an empty list as empty: the last community and its administration go away', () => {
    h.shell.fetchMyCommunities();
    communities(community(A, 3));
    h.shell.fetchMyCommunities();
    communities();
    expect(h.shell.communities().map((c) => c.id)).toEqual(['home']);
    expect(h.shell.selectedAdminCommunity()).toBeNull();
    expect(localStorage.getItem(SELECTED_ADMIN_COMMUNITY_KEY)).toBeNull();
    expect(h.chat.calls).toContain(`leaveInboxAdmin ${A}`);
  });

  it('keeps the lists when the request fails', () => {
    h.shell.fetchMyCommunities();
    communities(community(A));
    h.shell.fetchMyCommunities();
    h.expect('/community/mine').flush({ message: 'down' }, { status: 500, statusText: 'Server Error' });
    expect(h.shell.communities().map((c) => c.id)).toEqual(['home', A]);
  });

  it('drops answers that arrive after the user switched community', async () => {
    h.shell.fetchMyCommunities();
    communities(community(A), community(B));
    const [, a, b] = h.shell.communities();
    h.shell.selectCommunity(a);
    h.shell.selectCommunity(b);
    await h.settle();
    h.backend
      .expectOne((r) => r.url.endsWith(`/community/${A}/home`))
      .flush({ success: true, community: { id: A, name: 'A' } });
    h.backend.expectOne((r) => r.url.endsWith(`/community/${A}/chatrooms/sidebar`)).flush(roomsAnswer(gid(11)));
    expect(h.shell.communityHomeData()).toBeNull();
    expect(h.shell.rooms.allRooms()).toEqual([]);
    h.backend
      .expectOne((r) => r.url.endsWith(`/community/${B}/home`))
      .flush({ success: true, community: { id: B, name: 'B' } });
    h.backend.expectOne((r) => r.url.endsWith(`/community/${B}/chatrooms/sidebar`)).flush(roomsAnswer(gid(12)));
    expect(h.shell.communityHomeData()?.id).toBe(B);
    expect(h.shell.rooms.allRooms().map((r) => r.id)).toEqual([gid(12)]);
    expect(h.chat.calls.indexOf(`leaveCommunity ${A}`)).toBeLessThan(h.chat.calls.lastIndexOf(`joinCommunity ${B}`));
  });

  it('stays in direct messages through the navigation that entering them starts', async () => {
    await h.go('/app/explore');
    h.shell.enterDmMode();
    await h.settle();
    expect(h.router.url).toBe('/app');
    expect(h.shell.dmMode()).toBe(true);
    await h.go('/app/notifications');
    expect(h.shell.dmMode()).toBe(false);
  });

  it('starts the rooms of a community address before the community list answers, and only once', async () => {
    h.shell.fetchMyCommunities();
    await h.go(`/app/community/${A}`);
    h.expect(`/community/${A}/chatrooms/sidebar`).flush(roomsAnswer(FIRST));
    h.expect(`/community/${A}/home`).flush({ success: true, community: { id: A, name: 'A' } });
    communities(community(A));
    await h.settle();
    expect(h.shell.selectedCommunity().id).toBe(A);
    expect(h.backend.match((r) => r.url.endsWith(`/community/${A}/chatrooms/sidebar`))).toEqual([]);
    expect(h.shell.communityHomeData()?.id).toBe(A);
  });

  it('keeps a room the user opened when the automatic first room would follow', async () => {
    h.shell.fetchMyCommunities();
    communities(community(A));
    h.shell.selectCommunity(h.shell.communities()[1]);
    await h.settle();
    h.expect(`/community/${A}/chatrooms/sidebar`).flush(roomsAnswer(gid(21), gid(22)));
    h.shell.selectRoom(h.shell.rooms.findRoom(gid(22))!);
    await h.settle();
    h.expect(`/community/${A}/chatrooms/unread-state`).flush({ success: true, roomStates: [] });
    expect(h.shell.rooms.selectedRoom()?.id).toBe(gid(22));
    expect(h.shell.contentView()).toBe('room');
  });

  it('keeps a room opened while the community home is still on its way', async () => {
    h.shell.fetchMyCommunities();
    communities(community(A));
    h.shell.selectCommunity(h.shell.communities()[1]);
    h.expect(`/community/${A}/chatrooms/sidebar`).flush(roomsAnswer(gid(21), gid(22)));
    expect(h.router.currentNavigation()).not.toBeNull();
    h.shell.selectRoom(h.shell.rooms.findRoom(gid(22))!);
    await h.settle();
    h.answerAll('/chatrooms/unread-state', { success: true, roomStates: [] });
    expect(h.router.url).toBe(`/app/community/${A}`);
    expect(h.shell.rooms.selectedRoom()?.id).toBe(gid(22));
    expect(h.shell.contentView()).toBe('room');
  });

  it.each([
    [`/app/community/${A}?tab=posts`, null],
    [`/app/community/${A}`, FIRST],
  ])('after navigating to %s the open room is %s', async (url, room) => {
    h.shell.fetchMyCommunities();
    communities(community(A));
    await h.go(`/app/community/${A}`);
    h.answerAll('/chatrooms/sidebar', roomsAnswer(FIRST));
    await h.settle();
    h.answerAll('/chatrooms/unread-state', { success: true, roomStates: [] });
    expect(h.shell.rooms.selectedRoom()?.id).toBe(FIRST);
    await h.go(url);
    expect(h.shell.rooms.selectedRoom()?.id ?? null).toBe(room);
    expect(h.chat.calls.includes(`leaveRoom ${FIRST}`)).toBe(room === null);
  });
});
