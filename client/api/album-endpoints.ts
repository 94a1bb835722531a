import { Observable } from 'rxjs';
import { apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import {
  AlbumPhotosResult,
  AlbumViewResult,
  FolderWriteRequest,
  PhotoAlbumResult,
  PhotoAlbumsResult,
} from './records/media';

function albumsPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/photo-albums`;
}

function albumPath(communityId: string, albumId: string): string {
  return `${albumsPath(communityId)}${apiPath`/${id(albumId, 'albumId')}`}`;
}

/** A community's photo albums and their photos. */
export function AlbumEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class AlbumFamily extends Base {
    /** Every album, as the administrators manage them. */
    getPhotoAlbums(communityId: string): Observable<PhotoAlbumsResult> {
      return this.client.get(() => albumsPath(communityId));
    }

    /** Creates an album. */
    createPhotoAlbum(communityId: string, body: FolderWriteRequest): Observable<PhotoAlbumResult> {
      return this.client.post(() => albumsPath(communityId), body);
    }

    /** Saves an album. */
    updatePhotoAlbum(communityId: string, albumId: string, body: FolderWriteRequest): Observable<ApiResult> {
      return this.client.put(() => albumPath(communityId, albumId), body);
    }

    /** Deletes an album with its photos. */
    deletePhotoAlbum(communityId: string, albumId: string): Observable<ApiResult> {
      return this.client.delete(() => albumPath(communityId, albumId));
    }

    /** The photos of an album, as the administrators manage them. */
    getAlbumPhotos(communityId: string, albumId: string): Observable<AlbumPhotosResult> {
      return this.client.get(() => `${albumPath(communityId, albumId)}/photos`);
    }

    /** Adds a photo to an album. */
    uploadAlbumPhoto(communityId: string, albumId: string, file: Blob): Observable<ApiResult> {
      return this.client.upload(() => `${albumPath(communityId, albumId)}/upload`, file);
    }

    /** Sets a photo's title and description; blank ones clear them. */
    updateAlbumPhoto(
      communityId: string,
      albumId: string,
      photoId: string,
      body: { readonly title?: string; readonly description?: string },
    ): Observable<ApiResult> {
      return this.client.put(
        () => `${albumPath(communityId, albumId)}${apiPath`/photos/${id(photoId, 'photoId')}`}`,
        body,
      );
    }

    /** Deletes a photo. */
    deleteAlbumPhoto(communityId: string, photoId: string): Observable<ApiResult> {
      return this.client.delete(() => `${albumsPath(communityId)}${apiPath`/photos/${id(photoId, 'photoId')}`}`);
    }

    /** An album the member may open, with its photos. */
    getAlbumView(communityId: string, albumId: string): Observable<AlbumViewResult> {
      return this.client.get(() => `${albumPath(communityId, albumId)}/view`);
    }
  }
  return AlbumFamily;
}
