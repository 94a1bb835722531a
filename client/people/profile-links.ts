import { SocialLinkField, SocialLinks } from '../api/records/social-links';
import { DesktopBridgeService } from '../foundation/desktop-bridge/desktop-bridge-service';
import { isWebAddress } from './profile-fields';

/** A social link as the public profile shows it. */
export interface ProfileLink {
  readonly field: SocialLinkField;
  readonly label: string;
  readonly address: string;
}

type HandleField = Extract<SocialLinkField, `${string}Handle`>;

/** Handles become the network's profile address; the other links are addresses already. */
const HANDLE_ADDRESSES: Readonly<Record<HandleField, (handle: string) => string>> = {
  twitterHandle: (handle) => `https://x.com/${handle}`,
  gitHubHandle: (handle) => `https://github.com/${handle}`,
  instagramHandle: (handle) => `https://instagram.com/${handle}`,
  tikTokHandle: (handle) => `https://www.tiktok.com/@${handle}`,
  twitchHandle: (handle) => `https://twitch.tv/${handle}`,
  threadsHandle: (handle) => `https://www.threads.net/@${handle}`,
  blueskyHandle: (handle) => `https://bsky.app/profile/${handle}`,
};

const LINKS: readonly { readonly field: SocialLinkField; readonly label: string }[] = [
  { field: 'twitterHandle', label: 'X / Twitter' },
  { field: 'gitHubHandle', label: 'GitHub' },
  { field: 'linkedInUrl', label: 'LinkedIn' },
  { field: 'youTubeUrl', label: 'YouTube' },
  { field: 'instagramHandle', label: 'Instagram' },
  { field: 'tikTokHandle', label: 'TikTok' },
  { field: 'facebookUrl', label: 'Facebook' },
  { field: 'discordUrl', label: 'Discord' },
  { field: 'twitchHandle', label: 'Twitch' },
  { field: 'threadsHandle', label: 'Threads' },
  { field: 'blueskyHandle', label: 'Bluesky' },
];

function isHandleField(field: SocialLinkField): field is HandleField {
  return field in HANDLE_ADDRESSES;
}

/**
 * The links a profile shows, in a fixed order. A handle is one path segment of the network's
 * address (a leading "@" dropped, the rest encoded); an address that is not http or https,
 * stored before addresses were checked, is left out rather than offered for opening.
 */
export function profileLinks(profile: SocialLinks): ProfileLink[] {
  return LINKS.flatMap(({ field, label }): ProfileLink[] => {
    const value = profile[field]?.trim();
    if (!value) return [];
    if (isHandleField(field)) {
      const handle = value.replace(/^@+/, '');
      return handle ? [{ field, label, address: HANDLE_ADDRESSES[field](encodeURIComponent(handle)) }] : [];
    }
    return isWebAddress(value) ? [{ field, label, address: value }] : [];
  });
}

/** A web site as shown: without its scheme, a leading "www." and a trailing slash. */
export function shownWebsite(address: string): string {
  return address
    .replace(/^https?:\/\//i, '')
    .replace(/^www\./i, '')
    .replace(/\/$/, '');
}

/**
 * Opens a profile's outside address in the system browser through the host bridge (a new tab
 * outside the host), never in the client's own window, where a page would run with the
 * signed-in client's rights. The click's own navigation and the app-wide link handling stop here.
 */
export function openOutside(bridge: DesktopBridgeService, event: Event, address: string): void {
  event.preventDefault();
  event.stopPropagation();
  if (isWebAddress(address)) bridge.openUrl(address);
}
