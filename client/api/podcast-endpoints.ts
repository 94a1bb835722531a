import { Observable } from 'rxjs';
import { UploadEvent } from './api-client';
import { apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import {
  PodcastCategoriesResult,
  PodcastCategoryResult,
  PodcastCategoryViewResult,
  PodcastCategoryWriteRequest,
  PodcastEpisodeResult,
  PodcastEpisodeViewResult,
  PodcastEpisodeWriteRequest,
  PodcastEpisodesResult,
  PodcastFeedsResult,
} from './records/media';

function libraryPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/podcast-library`;
}

function categoryPath(communityId: string, categoryId: string): string {
  return `${libraryPath(communityId)}${apiPath`/${id(categoryId, 'categoryId')}`}`;
}

function episodePath(communityId: string, episodeId: string): string {
  return `${libraryPath(communityId)}${apiPath`/episodes/${id(episodeId, 'episodeId')}`}`;
}

/** A community's podcasts, their episodes and the members' private feeds. */
export function PodcastEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class PodcastFamily extends Base {
    /** Every podcast, as the administrators manage them. */
    getPodcastCategories(communityId: string): Observable<PodcastCategoriesResult> {
      return this.client.get(() => libraryPath(communityId));
    }

    /** Creates a podcast. */
    createPodcastCategory(communityId: string, body: PodcastCategoryWriteRequest): Observable<PodcastCategoryResult> {
      return this.client.post(() => libraryPath(communityId), body);
    }

    /** Saves a podcast. */
    updatePodcastCategory(
      communityId: string,
      categoryId: string,
      body: PodcastCategoryWriteRequest,
    ): Observable<ApiResult> {
      return this.client.put(() => categoryPath(communityId, categoryId), body);
    }

    /** Deletes a podcast with its episodes. */
    deletePodcastCategory(communityId: string, categoryId: string): Observable<ApiResult> {
      return this.client.delete(() => categoryPath(communityId, categoryId));
    }

    /** Sets a podcast's cover image. */
    uploadPodcastCoverImage(communityId: string, categoryId: string, file: Blob): Observable<PodcastCategoryResult> {
      return this.client.upload(() => `${categoryPath(communityId, categoryId)}/cover-image`, file);
    }

    /** Every episode of a podcast, as the administrators manage them. */
    getPodcastEpisodes(communityId: string, categoryId: string): Observable<PodcastEpisodesResult> {
      return this.client.get(() => `${categoryPath(communityId, categoryId)}/episodes`);
    }

    /** Creates an episode, which then waits for its audio. */
    createPodcastEpisode(
      communityId: string,
      categoryId: string,
      body: PodcastEpisodeWriteRequest & { readonly title: string },
    ): Observable<PodcastEpisodeResult> {
      return this.client.post(() => `${categoryPath(communityId, categoryId)}/episodes`, body);
    }

    /** Saves an episode. */
    updatePodcastEpisode(
      communityId: string,
      categoryId: string,
      episodeId: string,
      body: PodcastEpisodeWriteRequest,
    ): Observable<ApiResult> {
      return this.client.put(
        () => `${categoryPath(communityId, categoryId)}${apiPath`/episodes/${id(episodeId, 'episodeId')}`}`,
        body,
      );
    }

    /** Deletes an episode. */
    deletePodcastEpisode(communityId: string, episodeId: string): Observable<ApiResult> {
      return this.client.delete(() => episodePath(communityId, episodeId));
    }

    /** Sets an episode's own cover image. */
    uploadPodcastEpisodeCoverImage(
      communityId: string,
      episodeId: string,
      file: Blob,
    ): Observable<PodcastEpisodeResult> {
      return this.client.upload(() => `${episodePath(communityId, episodeId)}/cover-image`, file);
    }

    /** Uploads an episode's audio, reporting the share sent so far. */
    uploadPodcastAudio(communityId: string, episodeId: string, file: Blob): Observable<UploadEvent<ApiResult>> {
      return this.client.uploadWithProgress(() => `${episodePath(communityId, episodeId)}/upload-audio`, file);
    }

    /** Drops an episode's audio so that another can be uploaded. */
    resetPodcastEpisodeStatus(communityId: string, episodeId: string): Observable<ApiResult> {
      return this.client.post(() => `${episodePath(communityId, episodeId)}/reset-audio`, {});
    }

    /** Puts a podcast's episodes in the given order; the list names every episode once. */
    reorderPodcastEpisodes(
      communityId: string,
      categoryId: string,
      episodeIds: readonly string[],
    ): Observable<ApiResult> {
      return this.client.put(() => `${categoryPath(communityId, categoryId)}/reorder-episodes`, { episodeIds });
    }

    /** A podcast the member may open, with its published episodes. */
    getPodcastCategoryView(communityId: string, categoryId: string): Observable<PodcastCategoryViewResult> {
      return this.client.get(() => `${categoryPath(communityId, categoryId)}/view`);
    }

    /** One episode as the member hears it. */
    getPodcastEpisodeView(communityId: string, episodeId: string): Observable<PodcastEpisodeViewResult> {
      return this.client.get(() => `${episodePath(communityId, episodeId)}/view`);
    }

    /** The member's private feeds of the podcasts they may open. */
    getPodcastFeedToken(communityId: string): Observable<PodcastFeedsResult> {
      return this.client.get(() => `${libraryPath(communityId)}/feed-token`);
    }

    /** Replaces the member's feed addresses; the old ones stop working. */
    regeneratePodcastFeedToken(communityId: string): Observable<PodcastFeedsResult> {
      return this.client.post(() => `${libraryPath(communityId)}/feed-token/regenerate`, {});
    }
  }
  return PodcastFamily;
}
