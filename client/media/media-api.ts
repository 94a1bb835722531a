import { Injectable } from '@angular/core';
import { AlbumEndpoints } from '../api/album-endpoints';
import { EndpointFamily } from '../api/endpoint-family';
import { FileEndpoints } from '../api/file-endpoints';
import { PodcastEndpoints } from '../api/podcast-endpoints';
import { VideoLibraryEndpoints } from '../api/video-library-endpoints';

/**
 * The media endpoints on their own, as the media tabs and pages call them. They load with those
 * pages, so the community home's first script does not carry the whole library of endpoints.
 */
@Injectable({ providedIn: 'root' })
export class MediaApi extends PodcastEndpoints(VideoLibraryEndpoints(AlbumEndpoints(FileEndpoints(EndpointFamily)))) {}
