import { Community, CommunityHome } from '../../../../api/records/community';
import { ContentEntry, PickListEntry } from '../../shell-entries';

/** Where a channel-list link leads: a path and, for the community page's tabs, its query. */
export interface ChannelLink {
  readonly path: string;
  readonly query?: Readonly<Record<string, string>>;
}

/** A page of a community, as an address under "/app/community/{id}". */
export function communityPath(communityId: string, ...parts: string[]): string {
  return ['/app/community', communityId, ...parts]
    .map((part, at) => (at === 0 ? part : encodeURIComponent(part)))
    .join('/');
}

/** A "CONTENT" entry opens its tab of the community page, or a lone free course directly. */
export function contentLink(communityId: string, entry: ContentEntry): ChannelLink {
  if (entry.courseId) return { path: communityPath(communityId, 'course', entry.courseId) };
  return { path: communityPath(communityId), query: { tab: entry.tab } };
}

/** A locked market-picks list leads to the upgrade page instead. */
export function pickListLink(communityId: string, list: PickListEntry): ChannelLink {
  return { path: list.isLocked ? communityPath(communityId, 'upgrade') : communityPath(communityId, 'picks', list.id) };
}

/** The support section's entry, or null when the community has switched its inbox off; unset means on. */
export function supportInbox(home: CommunityHome, summary: Community | null): { readonly label: string } | null {
  const enabled = home.supportInboxEnabled ?? summary?.supportInboxEnabled;
  if (enabled === false) return null;
  return { label: home.supportInboxLabel || summary?.supportInboxLabel || 'Contact Creator' };
}
