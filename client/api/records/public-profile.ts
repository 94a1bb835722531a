import { ApiResult } from './api-result';
import { StatusPost } from './status-post';

/** A user's public profile. */
export interface PublicProfile {
  /** The user's id. */
  readonly userId: string;
  /** Handle. */
  readonly username?: string | null;
  /** Name shown. */
  readonly displayName?: string | null;
  /** Profile text. */
  readonly bio?: string | null;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Avatar colour. */
  readonly profileColor?: string | null;
  /** The viewer follows this user. */
  readonly isFollowing?: boolean;
  /** How many follow this user. */
  readonly followerCount?: number;
  /** How many this user follows. */
  readonly followingCount?: number;
  /** The newest status posts. */
  readonly statusPosts?: { readonly posts: readonly StatusPost[]; readonly totalCount: number };
  /** Further fields read by the public profile page. */
  readonly [field: string]: unknown;
}

/** Answer carrying a public profile. */
export interface PublicProfileResult extends ApiResult {
  /** The profile. */
  readonly profile?: PublicProfile;
}

/** Answer of the follow state. */
export interface FollowStatusResult extends ApiResult {
  /** The viewer follows the user. */
  readonly isFollowing?: boolean;
}
