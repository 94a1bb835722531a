import { ApiResult, NumberedPage } from './api-result';
import { ReactionCount } from './post';

/** Who wrote a status post or its comment. */
export interface StatusPostAuthor {
  /** Identifier. */
  readonly userId: string;
  /** Handle; may be empty. */
  readonly username?: string | null;
  /** Name shown. */
  readonly displayName?: string | null;
  /** Avatar. */
  readonly profileImageUrl?: string | null;
  /** Avatar colour. */
  readonly profileColor?: string | null;
}

/** A short post on a user's own profile. */
export interface StatusPost {
  /** Identifier. */
  readonly id: string;
  /** Author. */
  readonly author: StatusPostAuthor;
  /** Plain text. */
  readonly content: string;
  /** Up to four images. */
  readonly images?: readonly string[];
  /** Reactions so far. */
  readonly reactions?: readonly ReactionCount[];
  /** The viewer's reaction. */
  readonly myReaction?: string | null;
  /** Total reactions. */
  readonly likeCount?: number;
  /** Number of comments. */
  readonly commentCount?: number;
  /** Creation time. */
  readonly createdAt: string;
}

/** A comment on a status post. */
export interface StatusPostComment {
  /** Identifier. */
  readonly id: string;
  /** Author. */
  readonly author: StatusPostAuthor;
  /** Plain text. */
  readonly content: string;
  /** Creation time. */
  readonly createdAt: string;
}

/** Answer carrying one status post. */
export interface StatusPostResult extends ApiResult {
  /** The status post. */
  readonly data?: StatusPost;
}

/** Answer carrying a status-post comment. */
export interface StatusPostCommentResult extends ApiResult {
  /** The comment. */
  readonly data?: StatusPostComment;
}

/** Answer of a page of status-post comments. */
export interface StatusPostCommentListResult extends ApiResult, NumberedPage {
  /** The comments. */
  readonly comments?: readonly StatusPostComment[];
}

/** Answer of a user's status posts. */
export interface StatusPostListResult extends ApiResult, NumberedPage {
  /** The status posts. */
  readonly posts?: readonly StatusPost[];
}

/** Answer of a status-post image upload. */
export interface StatusPostImageResult extends ApiResult {
  /** Address of the stored image. */
  readonly imageUrl?: string;
}
