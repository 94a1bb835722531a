import { ApiResult } from './api-result';
import { SocialLinks } from './social-links';
import { StatusPost } from './status-post';

/** A community a person belongs to, as their public profile lists it. */
export interface ProfileCommunity {
  /** Identifier. */
  readonly id: string;
  /** Name. */
  readonly name: string;
  /** Address slug of the community's landing page. */
  readonly slug: string;
  /** Icon address. */
  readonly iconUrl?: string | null;
  /** Banner colour or gradient. */
  readonly bannerColor?: string | null;
}

/** A user's public profile. */
export interface PublicProfile extends SocialLinks {
  /** The user's id. */
  readonly userId: string;
  /** Handle. */
  readonly username?: string | null;
  /** Given name. */
  readonly firstName?: string | null;
  /** Family name. */
  readonly lastName?: string | null;
  /** Name shown. */
  readonly displayName?: string | null;
  /** Profile text. */
  readonly bio?: string | null;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Cover address. */
  readonly heroImageUrl?: string | null;
  /** Avatar colour. */
  readonly profileColor?: string | null;
  /** Where the user is. */
  readonly location?: string | null;
  /** The user's web site. */
  readonly website?: string | null;
  /** When the account was made. */
  readonly joinedAt?: string | null;
  /** The viewer follows this user. */
  readonly isFollowing?: boolean;
  /** How many follow this user. */
  readonly followerCount?: number;
  /** How many this user follows. */
  readonly followingCount?: number;
  /** The newest status posts. */
  readonly statusPosts?: { readonly posts: readonly StatusPost[]; readonly totalCount: number };
  /** The communities the user belongs to. */
  readonly communities?: readonly ProfileCommunity[];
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
