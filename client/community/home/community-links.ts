import { SocialLinkField, SocialLinks } from '../../api/records/social-links';
import { profileLinks } from '../../people/profile-links';

/** A social link of the "About" box: an address to open, or text shown as it is. */
export interface CommunityLink {
  readonly title: string;
  /** An http or https address; null when the stored text is not one and is only shown. */
  readonly address: string | null;
  readonly text: string;
}

const LINKS: readonly { readonly field: SocialLinkField; readonly title: string }[] = [
  { field: 'twitterHandle', title: 'X / Twitter' },
  { field: 'youTubeUrl', title: 'YouTube' },
  { field: 'instagramHandle', title: 'Instagram' },
  { field: 'tikTokHandle', title: 'TikTok' },
  { field: 'facebookUrl', title: 'Facebook' },
  { field: 'discordUrl', title: 'Discord' },
  { field: 'twitchHandle', title: 'Twitch' },
  { field: 'linkedInUrl', title: 'LinkedIn' },
  { field: 'gitHubHandle', title: 'GitHub' },
  { field: 'threadsHandle', title: 'Threads' },
  { field: 'blueskyHandle', title: 'Bluesky' },
];

/**
 * The community's social links in the "About" order. Handles become the network's https profile
 * address, built the way public profiles build them. Address fields are written by the owner
 * and may hold anything; only http and https addresses become links, anything else (a script
 * or file address, a typo) stays plain text so no click can run or open it.
 */
export function communityLinks(home: SocialLinks): CommunityLink[] {
  return LINKS.flatMap(({ field, title }): CommunityLink[] => {
    const text = home[field]?.trim();
    if (!text) return [];
    const [link] = profileLinks({ [field]: text });
    if (link) return [{ title, address: link.address, text }];
    return field.endsWith('Url') ? [{ title, address: null, text }] : [];
  });
}
