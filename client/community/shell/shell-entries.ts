import { Community, CommunityHome, CommunityRole } from '../../api/records/community';
import { communityInitials } from '../presentation/community-look';

/** A community as the rail and the shell's lists show it; the home entry stands for none. */
export interface CommunityEntry {
  readonly id: string;
  readonly name: string;
  readonly initials: string;
  readonly iconUrl?: string;
  readonly description?: string;
  readonly category?: string;
  readonly memberCount?: number;
  readonly bannerColor?: string;
  readonly slug?: string;
  readonly isHome: boolean;
}

/** The entry for "no community selected": the discovery pages. */
export const HOME_ENTRY: CommunityEntry = { id: 'home', name: 'Cloverhub', initials: 'H', isHome: true };

/** The rail entry of a community summary. */
export function toEntry(community: Community): CommunityEntry {
  return {
    id: community.id,
    name: community.name,
    initials: communityInitials(community.name),
    iconUrl: community.iconUrl ?? undefined,
    description: community.description ?? undefined,
    category: community.category ?? undefined,
    memberCount: community.memberCount ?? undefined,
    bannerColor: community.bannerColor ?? undefined,
    slug: community.slug ?? undefined,
    isHome: false,
  };
}

/** The viewer's role, a missing one counting as a plain member. */
export function roleOf(community: { userRole?: CommunityRole | null } | null | undefined): CommunityRole {
  return community?.userRole ?? 0;
}

/** The role badge of the community switcher and lists. */
export function roleBadge(role: CommunityRole): 'Owner' | 'Admin' | 'Paid' | 'Member' {
  return role === 3 ? 'Owner' : role === 2 ? 'Admin' : role === 1 ? 'Paid' : 'Member';
}

/** The role badge of the administration switcher, which knows no paid members. */
export function adminRoleBadge(role: CommunityRole): 'Owner' | 'Admin' | 'Member' {
  return role === 3 ? 'Owner' : role === 2 ? 'Admin' : 'Member';
}

/** Communities opened in this shell first, most recent first, then the others in server order. */
export function recentFirst(entries: readonly CommunityEntry[], recentIds: readonly string[]): CommunityEntry[] {
  const byId = new Map(entries.filter((entry) => !entry.isHome).map((entry) => [entry.id, entry]));
  const recent = recentIds.flatMap((id) => byId.get(id) ?? []);
  const seen = new Set(recent.map((entry) => entry.id));
  return [...recent, ...[...byId.values()].filter((entry) => !seen.has(entry.id))];
}

/** An event as the next-event card reads it. */
export interface UpcomingEvent {
  readonly id: string;
  readonly title: string;
  readonly eventDateUtc: string;
}

/** The earliest event that has not started yet. */
export function nextEvent(home: CommunityHome | null, now: Date): UpcomingEvent | null {
  const events = Array.isArray(home?.['events']) ? (home['events'] as Partial<UpcomingEvent>[]) : [];
  let best: UpcomingEvent | null = null;
  for (const event of events) {
    if (typeof event.id !== 'string' || typeof event.eventDateUtc !== 'string') continue;
    const at = new Date(event.eventDateUtc).getTime();
    if (Number.isNaN(at) || at < now.getTime()) continue;
    if (!best || at < new Date(best.eventDateUtc).getTime()) {
      best = { id: event.id, title: event.title ?? '', eventDateUtc: event.eventDateUtc };
    }
  }
  return best;
}

const DAY_MS = 86_400_000;
const HOUR_MS = 3_600_000;

/** When the next event starts, in the card's words. */
export function eventDateLabel(eventDate: string, now: Date, locale?: string): string {
  const at = new Date(eventDate);
  const ahead = at.getTime() - now.getTime();
  const days = Math.floor(ahead / DAY_MS);
  const time = at.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  if (days <= 0) {
    const hours = Math.floor(ahead / HOUR_MS);
    if (hours <= 0) return 'Starting soon';
    return hours === 1 ? 'In 1 hour' : `In ${hours} hours`;
  }
  if (days === 1) return `Tomorrow at ${time}`;
  if (days < 7) return `${at.toLocaleDateString(locale, { weekday: 'short' })} at ${time}`;
  return `${at.toLocaleDateString(locale, { month: 'short', day: 'numeric' })} at ${time}`;
}

/** One entry of the channel list's "CONTENT" section. */
export interface ContentEntry {
  readonly label: string;
  readonly count: number;
  /** The community page's tab, or a course to open directly. */
  readonly tab: string;
  readonly courseId?: string;
}

function count(home: CommunityHome, field: string): number {
  const value = home[field];
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

function list(home: CommunityHome, field: string): readonly Record<string, unknown>[] {
  const value = home[field];
  return Array.isArray(value) ? (value as Record<string, unknown>[]) : [];
}

/** The "CONTENT" entries a community's home payload calls for, in their order. */
export function contentEntries(home: CommunityHome | null): ContentEntry[] {
  if (!home) return [];
  const entries: ContentEntry[] = [];
  const posts = count(home, 'postCount');
  if (posts > 0) entries.push({ label: 'Posts', count: posts, tab: 'posts' });
  const courses = list(home, 'courses');
  if (courses.length > 0) {
    const only = courses.length === 1 && courses[0]['isFree'] === true ? courses[0] : null;
    entries.push({
      label: 'Courses',
      count: count(home, 'courseCount'),
      tab: 'courses',
      courseId: only && typeof only['id'] === 'string' ? only['id'] : undefined,
    });
  }
  if (list(home, 'fileFolders').length > 0) {
    entries.push({ label: 'Files', count: count(home, 'fileFolderCount'), tab: 'files' });
  }
  if (list(home, 'events').length > 0)
    entries.push({ label: 'Events', count: count(home, 'eventCount'), tab: 'events' });
  const albums = count(home, 'photoAlbumCount');
  if (albums > 0) entries.push({ label: 'Photo Albums', count: albums, tab: 'albums' });
  const videos = count(home, 'videoCategoryCount');
  if (videos > 0) entries.push({ label: 'Videos', count: videos, tab: 'videos' });
  const podcasts = count(home, 'podcastCategoryCount');
  if (podcasts > 0) entries.push({ label: 'Podcasts', count: podcasts, tab: 'podcasts' });
  const shop = count(home, 'digitalProductCount') + list(home, 'shopContentItems').length;
  if (shop > 0) entries.push({ label: 'Shop', count: shop, tab: 'shop' });
  return entries;
}

/** A market-picks list of the channel list. */
export interface PickListEntry {
  readonly id: string;
  readonly name: string;
  readonly unseenCount: number;
  readonly isLocked: boolean;
}

/** The market-picks lists of a home payload, when it counts any. */
export function pickLists(home: CommunityHome | null): PickListEntry[] {
  if (!home || count(home, 'stockPickListCount') === 0) return [];
  return list(home, 'stockPickLists').flatMap((item) =>
    typeof item['id'] === 'string'
      ? [
          {
            id: item['id'],
            name: typeof item['name'] === 'string' ? item['name'] : '',
            unseenCount: typeof item['unseenCount'] === 'number' ? item['unseenCount'] : 0,
            isLocked: item['isLocked'] === true,
          },
        ]
      : [],
  );
}

/** "Upgrade Membership" shows for a free member without a subscription where more than one plan is offered. */
export function offersUpgrade(home: CommunityHome | null): boolean {
  if (!home) return false;
  return roleOf(home) === 0 && home['userHasSubscription'] !== true && list(home, 'plans').length > 1;
}
