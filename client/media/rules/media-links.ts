import { settings } from '../../foundation/settings/settings';

/**
 * Addresses the media pages open, share or play. Those that come from the service or from a
 * community's owner are opened only through the host bridge and only when they are web addresses:
 * any other scheme would be handed to whatever program the system keeps for it.
 */

const WEB_SCHEMES = new Set(['http:', 'https:']);
// The stand-in for the video host streams beside the API; a playback id becomes a path segment.
const STREAM_BASE = `${settings.apiUrl.replace(/\/api\/?$/, '')}/videos`;
const PLAYBACK_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** The address when it is an absolute http or https address, else null. */
export function webAddress(address: string | null | undefined): string | null {
  if (!address || !URL.canParse(address)) return null;
  const parsed = new URL(address);
  return WEB_SCHEMES.has(parsed.protocol) ? parsed.href : null;
}

/** A community's page on one of its home tabs. */
export function homeTabLink(communityId: string, tab: 'files' | 'albums' | 'videos' | 'podcasts') {
  return { commands: ['/app/community', communityId], queryParams: { tab } } as const;
}

/** The community's upgrade page, where locked content is offered. */
export function upgradeLink(communityId: string): string[] {
  return ['/app/community', communityId, 'upgrade'];
}

/**
 * The address of a video that others can open. The desktop client runs from a private origin that
 * nobody else can reach, so the page's own address would be useless to whoever receives it.
 */
export function videoShareUrl(communityId: string, videoId: string): string {
  const path = `/app/community/${encodeURIComponent(communityId)}/videos/${encodeURIComponent(videoId)}`;
  return new URL(path, settings.publicSiteOrigin).href;
}

/** The audio-only rendition of a processed video, or null for an id that is not one. */
export function audioRenditionUrl(playbackId: string | null | undefined): string | null {
  if (!playbackId || !PLAYBACK_ID.test(playbackId)) return null;
  return `${STREAM_BASE}/${encodeURIComponent(playbackId)}/audio.m4a`;
}

/** What an episode plays: its own audio, else the rendition of its video, else nothing. */
export function episodeAudioSrc(episode: {
  readonly audioUrl?: string | null;
  readonly muxPlaybackId?: string | null;
}): string | null {
  if (episode.audioUrl) return webAddress(episode.audioUrl);
  return audioRenditionUrl(episode.muxPlaybackId);
}
