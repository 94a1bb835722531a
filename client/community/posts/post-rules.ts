import { FALLBACK_GRADIENTS } from '../presentation/community-look';

/** The most a comment may hold, as the service takes it. */
export const COMMENT_MAX_LENGTH = 2000;

/** The role from which a member may delete anyone's comment. */
const MODERATOR_ROLE = 2;

/** The public profile of a person: by user name when they have one. */
export function profileLink(username: string | null | undefined, userId: string | null | undefined): string[] {
  return username ? ['/u', username] : ['/user', userId ?? ''];
}

/**
 * The background of a community mark without an icon: its colour, else one of the first three
 * fallback gradients by the first character of its name.
 */
export function markBackground(name: string | null | undefined, color: string | null | undefined): string {
  if (color) return color;
  const code = name ? name.charCodeAt(0) : 0;
  return FALLBACK_GRADIENTS[code % 3];
}

/** Where the back arrow of a post leads. */
export function postBackLink(
  from: unknown,
  communityId: string | null | undefined,
): { readonly commands: string[]; readonly queryParams?: { readonly tab: string } } {
  if (from === 'discover' || !communityId) return { commands: ['/app'] };
  return { commands: ['/app/community', communityId], queryParams: { tab: 'posts' } };
}

/**
 * What a viewer may do with someone's comment: its writer and the community's administrators
 * delete it, any other signed-in viewer reports it, a visitor does neither.
 */
export function commentAction(
  viewerId: string | null,
  authorId: string | null | undefined,
  viewerRole: number | null | undefined,
): 'delete' | 'report' | null {
  if (!viewerId) return null;
  if (viewerId === authorId || (viewerRole ?? 0) >= MODERATOR_ROLE) return 'delete';
  return 'report';
}
