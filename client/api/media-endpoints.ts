import { AlbumEndpoints } from './album-endpoints';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { FileEndpoints } from './file-endpoints';
import { PodcastEndpoints } from './podcast-endpoints';
import { VideoLibraryEndpoints } from './video-library-endpoints';

/** File folders, photo albums, the video library and podcasts, as one link of `ApiService`. */
export function MediaEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  return PodcastEndpoints(VideoLibraryEndpoints(AlbumEndpoints(FileEndpoints(Base))));
}
