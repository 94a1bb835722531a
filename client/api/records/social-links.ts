/**
 * The social links a profile or a community may show. The names are the service's own, so
 * records that carry them and the profile save share this one list.
 */
export type SocialLinkField =
  | 'twitterHandle'
  | 'gitHubHandle'
  | 'linkedInUrl'
  | 'youTubeUrl'
  | 'instagramHandle'
  | 'tikTokHandle'
  | 'facebookUrl'
  | 'discordUrl'
  | 'twitchHandle'
  | 'threadsHandle'
  | 'blueskyHandle';

/** The social links as records of the service carry them; a link not set may be null or absent. */
export type SocialLinks = { readonly [field in SocialLinkField]?: string | null };
