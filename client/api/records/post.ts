import { ApiResult, LoadMorePage } from './api-result';
import { CommunityRole } from './community';

/** The reaction keys, in the picker's order. */
export const REACTION_KINDS = ['ThumbsUp', 'Heart', 'Laugh', 'Wow', 'Sad', 'Angry'] as const;
/** A reaction key as it travels on the wire. */
export type ReactionKind = (typeof REACTION_KINDS)[number];

/** Count of one reaction kind; absent kinds have none. */
export interface ReactionCount {
  /** The reaction key. */
  readonly emoji: string;
  /** Above 0. */
  readonly count: number;
}

/** Video state: 0 none, 1 uploading, 2 processing, 3 ready, 4 failed. */
export type VideoStatus = 0 | 1 | 2 | 3 | 4;

/** A post as feed lists carry it. */
export interface PostSummary {
  /** Identifier. */
  readonly id: string;
  /** Community the post belongs to. */
  readonly communityId: string;
  /** Headline. */
  readonly title: string;
  /** Plain-text preview. */
  readonly contentPreview?: string | null;
  /** Cover image. */
  readonly heroImageUrl?: string | null;
  /** Cover video state. */
  readonly videoStatus?: VideoStatus | null;
  /** Playback id of the cover video. */
  readonly muxPlaybackId?: string | null;
  /** Open to every member. */
  readonly isFree?: boolean;
  /** The viewer may not open it. */
  readonly isLocked?: boolean;
  /** Publication time. */
  readonly publishedAt?: string | null;
  /** Author's name. */
  readonly authorName?: string | null;
  /** Reactions so far. */
  readonly reactions?: readonly ReactionCount[];
  /** The viewer's reaction. */
  readonly myReaction?: string | null;
  /** Total reactions. */
  readonly likeCount?: number;
  /** Number of comments. */
  readonly commentCount?: number;
  /** Comments open. */
  readonly commentsEnabled?: boolean;
  /** Community name, in the cross-community feed. */
  readonly communityName?: string | null;
  /** Community icon, in the cross-community feed. */
  readonly communityIconUrl?: string | null;
  /** Community colour, in the cross-community feed. */
  readonly communityBannerColor?: string | null;
}

/** A comment on a community post. */
export interface Comment {
  /** Identifier. */
  readonly id: string;
  /** Author's identifier. */
  readonly authorId: string;
  /** Author's handle; may be empty. */
  readonly authorUsername?: string | null;
  /** Author's name. */
  readonly authorName?: string | null;
  /** Author's avatar. */
  readonly authorProfileImageUrl?: string | null;
  /** Author's avatar colour. */
  readonly authorProfileColor?: string | null;
  /** Plain text. */
  readonly content: string;
  /** Creation time. */
  readonly createdAt: string;
}

/** A post as the member's post page shows it. */
export interface PostView {
  /** Identifier. */
  readonly id: string;
  /** Community. */
  readonly communityId: string;
  /** Community name. */
  readonly communityName?: string | null;
  /** Community icon. */
  readonly communityIconUrl?: string | null;
  /** Community colour. */
  readonly communityBannerColor?: string | null;
  /** Headline. */
  readonly title: string;
  /** Stored rich text. */
  readonly content?: string | null;
  /** Cover image. */
  readonly heroImageUrl?: string | null;
  /** Cover video. */
  readonly muxPlaybackId?: string | null;
  /** Author's identifier. */
  readonly authorId?: string | null;
  /** Author's handle. */
  readonly authorUsername?: string | null;
  /** Author's name. */
  readonly authorName?: string | null;
  /** Author's avatar. */
  readonly authorProfileImageUrl?: string | null;
  /** Author's avatar colour. */
  readonly authorProfileColor?: string | null;
  /** Publication time. */
  readonly publishedAt?: string | null;
  /** Views. */
  readonly viewCount?: number;
  /** Reactions so far. */
  readonly reactions?: readonly ReactionCount[];
  /** The viewer's reaction. */
  readonly myReaction?: string | null;
  /** Number of comments. */
  readonly commentCount?: number;
  /** Comments open. */
  readonly commentsEnabled?: boolean;
  /** The viewer belongs to the community. */
  readonly isMember?: boolean;
  /** The viewer's role. */
  readonly userRole?: CommunityRole | null;
  /** All comments. */
  readonly comments?: readonly Comment[];
}

/** A post as the editor reads and writes it. */
export interface StoredPost {
  /** Identifier. */
  readonly id: string;
  /** Headline. */
  readonly title: string;
  /** Short text. */
  readonly excerpt?: string | null;
  /** Rich text. */
  readonly content?: string | null;
  /** Cover image. */
  readonly heroImageUrl?: string | null;
  /** Cover video address. */
  readonly heroVideoUrl?: string | null;
  /** Open to every member. */
  readonly isFree?: boolean;
  /** Plans that unlock it. */
  readonly planIds?: readonly string[];
  /** Single price in dollars. */
  readonly oneTimePurchasePrice?: number | null;
  /** 0 draft, 1 published, 2 archived. */
  readonly status?: 0 | 1 | 2;
  /** Publication time. */
  readonly publishedAt?: string | null;
  /** Cover video state. */
  readonly videoStatus?: VideoStatus | null;
  /** Cover video playback id. */
  readonly muxPlaybackId?: string | null;
  /** Cover video length in seconds. */
  readonly videoDuration?: number | null;
  /** Cover video still. */
  readonly videoThumbnailUrl?: string | null;
}

/** Body of a post save. */
export interface PostWriteRequest {
  /** Trimmed headline. */
  readonly title: string;
  /** Trimmed short text. */
  readonly excerpt: string;
  /** Rich text. */
  readonly content: string;
  /** Cover image; left out when empty. */
  readonly heroImageUrl?: string;
  /** Cover video; left out when empty. */
  readonly heroVideoUrl?: string;
  /** Open to every member. */
  readonly isFree: boolean;
  /** Plans that unlock it. */
  readonly planIds: readonly string[];
  /** Single price in dollars, at least 0.50. */
  readonly oneTimePurchasePrice: number | null;
  /** 0 draft, 1 published, 2 archived. */
  readonly status: 0 | 1 | 2;
  /** Publication time. */
  readonly scheduledPublishAt: string | null;
  /** E-mail the members; left out by the video-first creation. */
  readonly sendEmailNotification?: boolean;
}

/** Answer carrying a post of the editor. */
export interface StoredPostResult extends ApiResult {
  /** The post. */
  readonly post?: StoredPost;
}

/** Answer carrying a post of the member's page. */
export interface PostViewResult extends ApiResult {
  /** The post. */
  readonly post?: PostView;
}

/** Answer of a page of comments. */
export interface CommentListResult extends ApiResult, LoadMorePage {
  /** The comments. */
  readonly comments?: readonly Comment[];
}

/** Answer of a new comment. */
export interface CommentResult extends ApiResult {
  /** The comment. */
  readonly comment?: Comment;
}

/** Answer of a reaction change. */
export interface ReactionResult extends ApiResult {
  /** New counts. */
  readonly reactions?: readonly ReactionCount[];
  /** The viewer's reaction now. */
  readonly myReaction?: string | null;
}
