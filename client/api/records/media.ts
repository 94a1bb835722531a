import { ApiResult, LoadMorePage, NumberedPage } from './api-result';
import { Comment } from './post';

/** The access fields of every container that can be free or sold. */
export interface GatedAccess {
  /** Open to every member. */
  readonly isFree: boolean;
  /** Billing plans that unlock it when it is not free. */
  readonly planIds: readonly string[];
  /** One-time price in dollars, at least 0.50, or null. */
  readonly oneTimePurchasePrice: number | null;
}

/** The body of a folder or an album. */
export interface FolderWriteRequest extends GatedAccess {
  readonly name: string;
  readonly description?: string;
}

/** The body of a video category: a folder body with the category's switches. */
export interface VideoCategoryWriteRequest extends FolderWriteRequest {
  readonly commentsEnabled: boolean;
  readonly likesEnabled: boolean;
  readonly viewCountEnabled: boolean;
  readonly bookmarksEnabled: boolean;
  readonly shareEnabled: boolean;
}

/** The body of a podcast category: a folder body with what its feed says about it. */
export interface PodcastCategoryWriteRequest extends FolderWriteRequest {
  readonly author?: string;
  readonly language?: string;
  readonly itunesCategory?: string;
  readonly isExplicit: boolean;
}

/** Fields every container shares, as lists and the community home carry them. */
interface MediaContainer {
  readonly id: string;
  readonly name: string;
  /** Absent or null while the container is locked to the viewer. */
  readonly description?: string | null;
  readonly isFree?: boolean;
  /** The viewer may not open it. */
  readonly isLocked?: boolean;
  readonly planIds?: readonly string[];
  readonly oneTimePurchasePrice?: number | null;
}

/** A file folder. */
export interface FileFolder extends MediaContainer {
  readonly fileCount: number;
}

/** A photo album. */
export interface PhotoAlbum extends MediaContainer {
  readonly coverPhotoUrl?: string | null;
  readonly photoCount: number;
}

/** A video category with its switches. */
export interface VideoCategory extends MediaContainer {
  readonly videoCount: number;
  readonly commentsEnabled?: boolean;
  readonly likesEnabled?: boolean;
  readonly viewCountEnabled?: boolean;
  readonly bookmarksEnabled?: boolean;
  readonly shareEnabled?: boolean;
}

/** A podcast category. */
export interface PodcastCategory extends MediaContainer {
  readonly coverImageUrl?: string | null;
  readonly episodeCount: number;
  readonly author?: string | null;
  readonly language?: string | null;
  readonly itunesCategory?: string | null;
  readonly isExplicit?: boolean;
}

/** A file of a folder. */
export interface FolderFile {
  readonly id: string;
  readonly fileName: string;
  /** Address that downloads the file; it works without signing in, so it is not to be shared. */
  readonly fileUrl: string;
  /** Size in bytes. */
  readonly fileSize: number;
  /** Media type. */
  readonly contentType: string;
  readonly createdAt: string;
  readonly uploadedByName?: string | null;
}

/** A photo of an album. */
export interface AlbumPhoto {
  readonly id: string;
  readonly fileUrl: string;
  readonly fileName: string;
  readonly title?: string | null;
  readonly description?: string | null;
}

/** A video of the library, as its editor and the category view list it. */
export interface LibraryVideo {
  readonly id: string;
  readonly title: string;
  readonly description?: string | null;
  /** 0 none, 1 waiting for the upload, 2 processing, 3 ready, 4 failed. */
  readonly videoStatus: number;
  readonly muxPlaybackId?: string | null;
  /** Seconds. */
  readonly videoDuration?: number | null;
  readonly videoThumbnailUrl?: string | null;
  readonly thumbnailUrl?: string | null;
  readonly viewCount?: number;
  /** The viewer's progress, 0 to 100, in the member's views. */
  readonly progressPercent?: number;
}

/** A video offered under "Up Next". */
export interface RelatedVideo {
  readonly id: string;
  readonly title: string;
  readonly thumbnailUrl?: string | null;
  readonly videoDuration?: number | null;
  readonly progressPercent: number;
  readonly categoryName: string;
  readonly viewCount: number;
}

/** The member's view of one library video. */
export interface VideoView extends LibraryVideo {
  readonly categoryName: string;
  readonly likeCount: number;
  readonly commentCount: number;
  readonly isLikedByCurrentUser: boolean;
  readonly isBookmarkedByCurrentUser: boolean;
  readonly likesEnabled?: boolean;
  readonly viewCountEnabled?: boolean;
  readonly bookmarksEnabled?: boolean;
  readonly shareEnabled?: boolean;
  readonly commentsEnabled?: boolean;
  readonly isMember: boolean;
  /** The viewer's role by name ("Admin", "Owner", ...). */
  readonly userRole: string;
  readonly comments: readonly Comment[];
  readonly relatedVideos: readonly RelatedVideo[];
}

/** A podcast episode. */
export interface PodcastEpisode {
  readonly id: string;
  readonly title: string;
  readonly description?: string | null;
  readonly publishedAt?: string | null;
  readonly seasonNumber?: number | null;
  readonly episodeNumber?: number | null;
  readonly episodeType?: string | null;
  readonly coverImageUrl?: string | null;
  /** Address of the audio; it works without signing in, so it is not to be shared. */
  readonly audioUrl?: string | null;
  readonly muxPlaybackId?: string | null;
  /** Seconds. */
  readonly audioDuration?: number | null;
}

/** The member's view of one episode. */
export interface PodcastEpisodeView extends PodcastEpisode {
  readonly categoryName?: string;
  readonly categoryCoverImageUrl?: string | null;
}

/** The body that creates or changes an episode; all but the title optional. */
export interface PodcastEpisodeWriteRequest {
  readonly title?: string;
  readonly description?: string;
  /** ISO time stamp. */
  readonly publishedAt?: string | null;
  readonly seasonNumber?: number | null;
  readonly episodeNumber?: number | null;
  /** "full", "trailer" or "bonus". */
  readonly episodeType?: string | null;
}

/** A member's private feed of one podcast, with links that add it to podcast apps. */
export interface PodcastFeed {
  readonly categoryId: string;
  readonly feedUrl: string;
  readonly applePodcastUrl: string;
  readonly overcastUrl: string;
}

export interface FileFoldersResult extends ApiResult {
  readonly folders?: readonly FileFolder[];
}
export interface FileFolderResult extends ApiResult {
  readonly folder?: FileFolder;
}
export interface FolderFilesResult extends ApiResult {
  readonly files?: readonly FolderFile[];
}
export interface PhotoAlbumsResult extends ApiResult {
  readonly albums?: readonly PhotoAlbum[];
}
export interface PhotoAlbumResult extends ApiResult {
  readonly album?: PhotoAlbum;
}
export interface AlbumPhotosResult extends ApiResult {
  readonly photos?: readonly AlbumPhoto[];
}
/** The member's view of an album with its photos. */
export interface AlbumViewResult extends ApiResult {
  readonly album?: {
    readonly id: string;
    readonly name: string;
    readonly description?: string | null;
    readonly photos: readonly AlbumPhoto[];
  };
}
export interface VideoCategoriesResult extends ApiResult {
  readonly categories?: readonly VideoCategory[];
}
export interface VideoCategoryResult extends ApiResult {
  readonly category?: VideoCategory;
}
/** The member's view of a video category with its playable videos. */
export interface VideoCategoryViewResult extends ApiResult {
  readonly category?: VideoCategory & { readonly videos: readonly LibraryVideo[] };
}
export interface LibraryVideosResult extends ApiResult {
  readonly videos?: readonly LibraryVideo[];
}
export interface LibraryVideoResult extends ApiResult {
  readonly video?: LibraryVideo;
}
export interface VideoViewResult extends ApiResult {
  readonly video?: VideoView;
}
export interface VideoCommentsResult extends ApiResult, NumberedPage, LoadMorePage {
  readonly comments?: readonly Comment[];
}
export interface VideoCommentResult extends ApiResult {
  readonly comment?: Comment;
}
export interface VideoLikeResult extends ApiResult {
  readonly isLiked?: boolean;
  readonly likeCount?: number;
}
export interface VideoBookmarkResult extends ApiResult {
  readonly isBookmarked?: boolean;
}
export interface PodcastCategoriesResult extends ApiResult {
  readonly categories?: readonly PodcastCategory[];
}
export interface PodcastCategoryResult extends ApiResult {
  readonly category?: PodcastCategory;
}
/** The member's view of a podcast with its episodes. */
export interface PodcastCategoryViewResult extends ApiResult {
  readonly category?: PodcastCategory & { readonly episodes: readonly PodcastEpisode[] };
}
export interface PodcastEpisodesResult extends ApiResult {
  readonly episodes?: readonly PodcastEpisode[];
}
export interface PodcastEpisodeResult extends ApiResult {
  readonly episode?: PodcastEpisode;
}
export interface PodcastEpisodeViewResult extends ApiResult {
  readonly episode?: PodcastEpisodeView;
}
export interface PodcastFeedsResult extends ApiResult {
  readonly feeds?: readonly PodcastFeed[];
}
