import { CommerceHome } from '../commerce-home';
import { shortMemberCount, unlockTiles } from './unlock-tiles';

describe('unlockTiles', () => {
  it('counts locked items of each kind, in order, and leaves out kinds with none', () => {
    const home = {
      id: 'c',
      name: 'Club',
      posts: [{ isLocked: true }, { isLocked: false }, { isLocked: true }],
      courses: [{ isLocked: false }],
      chatRooms: [{ isLocked: true }],
      stockPickListCount: 2,
      photoAlbumCount: 0,
      videoCategories: [{ isLocked: true }],
      podcastCategories: 'not a list',
    } as unknown as CommerceHome;
    expect(unlockTiles(home)).toEqual([
      { label: 'Premium Posts', count: 2 },
      { label: 'VIP Chat Rooms', count: 1 },
      { label: 'Market Picks', count: 2 },
      { label: 'Video Library', count: 1 },
    ]);
    expect(unlockTiles({ id: 'c', name: 'Empty' } as CommerceHome)).toEqual([]);
  });

  it.each([
    [100, '100'],
    [999, '999'],
    [1000, '1.0k'],
    [1500, '1.5k'],
    [12345, '12.3k'],
  ])('shortens %s members to %s', (members, text) => {
    expect(shortMemberCount(members)).toBe(text);
  });
});
