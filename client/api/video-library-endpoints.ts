import { Observable } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import { UploadUrlResult } from './records/community';
import {
  LibraryVideoResult,
  LibraryVideosResult,
  VideoBookmarkResult,
  VideoCategoriesResult,
  VideoCategoryResult,
  VideoCategoryViewResult,
  VideoCategoryWriteRequest,
  VideoCommentResult,
  VideoCommentsResult,
  VideoLikeResult,
  VideoViewResult,
} from './records/media';

function libraryPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/video-library`;
}

function categoryPath(communityId: string, categoryId: string): string {
  return `${libraryPath(communityId)}${apiPath`/${id(categoryId, 'categoryId')}`}`;
}

function videoPath(communityId: string, videoId: string): string {
  return `${libraryPath(communityId)}${apiPath`/videos/${id(videoId, 'videoId')}`}`;
}

/** A community's video library: categories, videos and what members do with them. */
export function VideoLibraryEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class VideoLibraryFamily extends Base {
    /** Every category, as the administrators manage them. */
    getVideoCategories(communityId: string): Observable<VideoCategoriesResult> {
      return this.client.get(() => libraryPath(communityId));
    }

    /** Creates a category. */
    createVideoCategory(communityId: string, body: VideoCategoryWriteRequest): Observable<VideoCategoryResult> {
      return this.client.post(() => libraryPath(communityId), body);
    }

    /** Saves a category. */
    updateVideoCategory(
      communityId: string,
      categoryId: string,
      body: VideoCategoryWriteRequest,
    ): Observable<ApiResult> {
      return this.client.put(() => categoryPath(communityId, categoryId), body);
    }

    /** Deletes a category with its videos. */
    deleteVideoCategory(communityId: string, categoryId: string): Observable<ApiResult> {
      return this.client.delete(() => categoryPath(communityId, categoryId));
    }

    /** The videos of a category in every state, as the administrators manage them. */
    getVideoItems(communityId: string, categoryId: string): Observable<LibraryVideosResult> {
      return this.client.get(() => `${categoryPath(communityId, categoryId)}/videos`);
    }

    /** Creates a video, which then waits for its upload. */
    createVideoItem(
      communityId: string,
      categoryId: string,
      body: { readonly title: string; readonly description?: string },
    ): Observable<LibraryVideoResult> {
      return this.client.post(() => `${categoryPath(communityId, categoryId)}/videos`, body);
    }

    /** Saves a video's title or description. */
    updateVideoItem(
      communityId: string,
      categoryId: string,
      videoId: string,
      body: { readonly title?: string; readonly description?: string },
    ): Observable<ApiResult> {
      return this.client.put(
        () => `${categoryPath(communityId, categoryId)}${apiPath`/videos/${id(videoId, 'videoId')}`}`,
        body,
      );
    }

    /** Deletes a video. */
    deleteVideoItem(communityId: string, videoId: string): Observable<ApiResult> {
      return this.client.delete(() => videoPath(communityId, videoId));
    }

    /** A one-time address at the video host for the video's file. */
    getVideoUploadUrl(communityId: string, videoId: string): Observable<UploadUrlResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/upload-url`, {});
    }

    /** Tells the service that the file went to the video host. */
    markVideoUploadComplete(communityId: string, videoId: string): Observable<ApiResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/upload-complete`, {});
    }

    /** Drops the video's file so that another can be uploaded. */
    resetVideoItemStatus(communityId: string, videoId: string): Observable<ApiResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/reset-video`, {});
    }

    /** A category the member may open, with its playable videos. */
    getCategoryView(communityId: string, categoryId: string): Observable<VideoCategoryViewResult> {
      return this.client.get(() => `${categoryPath(communityId, categoryId)}/view`);
    }

    /** One video as the member watches it; counts a view. */
    getVideoView(communityId: string, videoId: string): Observable<VideoViewResult> {
      return this.client.get(() => `${videoPath(communityId, videoId)}/view`);
    }

    /** A page of a video's comments, newest first. */
    getVideoComments(communityId: string, videoId: string, page = 1, pageSize = 20): Observable<VideoCommentsResult> {
      return this.client.get(() => `${videoPath(communityId, videoId)}/comments`, {
        params: queryParams([
          ['page', page],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** Comments on a video. */
    createVideoComment(communityId: string, videoId: string, content: string): Observable<VideoCommentResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/comments`, { content });
    }

    /** Deletes a comment on a video. */
    deleteVideoComment(communityId: string, commentId: string): Observable<ApiResult> {
      return this.client.delete(() => `${libraryPath(communityId)}${apiPath`/comments/${id(commentId, 'commentId')}`}`);
    }

    /** Likes the video, or takes the like back. */
    toggleVideoLike(communityId: string, videoId: string): Observable<VideoLikeResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/like`, {});
    }

    /** Saves the video, or takes it off the saved list. */
    toggleVideoBookmark(communityId: string, videoId: string): Observable<VideoBookmarkResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/bookmark`, {});
    }

    /** Records how far the member watched, in seconds. */
    updateVideoProgress(
      communityId: string,
      videoId: string,
      progressSeconds: number,
      durationSeconds: number,
    ): Observable<ApiResult> {
      return this.client.post(() => `${videoPath(communityId, videoId)}/progress`, {
        progressSeconds,
        durationSeconds,
      });
    }

    /** The videos the member saved. */
    getBookmarkedVideos(communityId: string): Observable<LibraryVideosResult> {
      return this.client.get(() => `${libraryPath(communityId)}/bookmarks`);
    }
  }
  return VideoLibraryFamily;
}
