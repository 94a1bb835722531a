import { CommerceHome } from '../commerce-home';

/** A tile of "What You'll Unlock": how many of one kind a plan opens. */
export interface UnlockTile {
  readonly label: string;
  readonly count: number;
}

interface Lockable {
  readonly isLocked?: boolean;
}

function locked(list: unknown): number {
  return Array.isArray(list) ? list.filter((item: Lockable | null) => item?.isLocked === true).length : 0;
}

function count(value: unknown): number {
  return typeof value === 'number' && value > 0 ? value : 0;
}

/** The tiles with something to count, in the page's fixed order. */
export function unlockTiles(home: CommerceHome): UnlockTile[] {
  const tiles: UnlockTile[] = [
    { label: 'Premium Posts', count: locked(home.posts) },
    { label: 'Exclusive Courses', count: locked(home.courses) },
    { label: 'Members-Only Files', count: locked(home.fileFolders) },
    { label: 'VIP Chat Rooms', count: locked(home.chatRooms) },
    { label: 'Exclusive Events', count: locked(home.events) },
    { label: 'Market Picks', count: count(home['stockPickListCount']) },
    { label: 'Photo Albums', count: count(home.photoAlbumCount) },
    { label: 'Video Library', count: locked(home['videoCategories']) },
    { label: 'Podcast Shows', count: locked(home['podcastCategories']) },
  ];
  return tiles.filter((tile) => tile.count > 0);
}

/** From 1000 on in thousands with one decimal and "k" (1.0k, 1.5k); below, the number. */
export function shortMemberCount(members: number): string {
  return members >= 1000 ? `${(members / 1000).toFixed(1)}k` : String(members);
}
