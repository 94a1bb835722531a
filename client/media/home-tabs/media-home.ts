import { FileFolder, PhotoAlbum, PodcastCategory, VideoCategory } from '../../api/records/media';
import { HomePayload } from '../../community/home/home-record';

/** The media lists of the home payload; the service leaves out those a community lacks. */
interface MediaLists {
  readonly fileFolders?: readonly FileFolder[];
  readonly photoAlbums?: readonly PhotoAlbum[];
  readonly videoCategories?: readonly VideoCategory[];
  readonly podcastCategories?: readonly PodcastCategory[];
}

const lists = (home: HomePayload) => home as MediaLists;

export const homeFolders = (home: HomePayload): readonly FileFolder[] => lists(home).fileFolders ?? [];
export const homeAlbums = (home: HomePayload): readonly PhotoAlbum[] => lists(home).photoAlbums ?? [];
export const homeVideoCategories = (home: HomePayload): readonly VideoCategory[] => lists(home).videoCategories ?? [];
export const homePodcasts = (home: HomePayload): readonly PodcastCategory[] => lists(home).podcastCategories ?? [];
