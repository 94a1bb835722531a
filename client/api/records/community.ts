import { ApiResult, LoadMorePage, NumberedPage } from './api-result';
import { PostSummary } from './post';
import { StatusPost } from './status-post';
import { SocialLinks } from './social-links';

/** The viewer's role in a community: 0 member, 1 paid member, 2 administrator, 3 owner. */
export type CommunityRole = 0 | 1 | 2 | 3;

/** Role at and above which a community is administered by the viewer. */
export const ADMIN_ROLE = 2;

/** A community in summary form; the administered form adds the settings fields. */
export interface Community extends SocialLinks {
  /** Identifier. */
  readonly id: string;
  /** Title. */
  readonly name: string;
  /** Public address part of "/c/:slug". */
  readonly slug?: string | null;
  /** One-paragraph text of the cards. */
  readonly description?: string | null;
  /** Category name. */
  readonly category?: string | null;
  /** Circular icon. */
  readonly iconUrl?: string | null;
  /** Banner image. */
  readonly bannerUrl?: string | null;
  /** Card background colour or gradient. */
  readonly bannerColor?: string | null;
  /** Number of members. */
  readonly memberCount?: number | null;
  /** Number of posts, on the public listing. */
  readonly postCount?: number | null;
  /** The viewer's role; only in the my-communities answer, absent means member. */
  readonly userRole?: CommunityRole | null;
  /** Comments allowed; true when absent. */
  readonly commentsEnabled?: boolean | null;
  /** Custom domain of the community. */
  readonly customDomain?: string | null;
  /** Whether the custom domain is verified. */
  readonly customDomainVerified?: boolean | null;
  /** "light" or "dark"; dark unless "light". */
  readonly defaultTheme?: string | null;
  /** Support inbox switched on; on when absent. */
  readonly supportInboxEnabled?: boolean | null;
  /** Label of the support inbox. */
  readonly supportInboxLabel?: string | null;
}

/** A category of the browse page. */
export interface CommunityCategory {
  /** Display name. */
  readonly name: string;
  /** Communities in it. */
  readonly communityCount?: number;
}

/** Answer of the user's own communities. */
export interface MyCommunitiesResult extends ApiResult {
  /** The communities with the user's role. */
  readonly communities?: readonly Community[];
}

/** Answer of the browse list. */
export interface CommunityBrowseResult extends ApiResult {
  /** Every community of the category. */
  readonly communities?: readonly Community[];
  /** Every category. */
  readonly categories?: readonly CommunityCategory[];
}

/** Answer that carries one community. */
export interface CommunityResult extends ApiResult {
  /** The community. */
  readonly community?: Community;
}

/**
 * The community home payload. Its many fields belong to the community home and landing pages;
 * the foundation reads only the name and slug.
 */
export interface CommunityHome extends Community {
  /** Further fields that the page parts read. */
  readonly [field: string]: unknown;
}

/** Answer of a community home request. */
export interface CommunityHomeResult extends ApiResult {
  /** The payload. */
  readonly community?: CommunityHome;
}

/** Answer of the custom-domain resolution. */
export interface ResolveDomainResult extends ApiResult {
  /** Slug of the community the domain belongs to. */
  readonly slug?: string | null;
  /** Its identifier. */
  readonly communityId?: string | null;
  /** Its default theme. */
  readonly defaultTheme?: string | null;
}

/** Answer of the custom-domain status check. */
export interface CustomDomainStatusResult extends ApiResult {
  /** Whether the domain is verified. */
  readonly verified?: boolean;
  /** Verification state text. */
  readonly status?: string;
  /** Target of the CNAME record to create. */
  readonly cnameTarget?: string;
  /** Name of the TXT record to create. */
  readonly txtRecordName?: string;
  /** Value of the TXT record. */
  readonly validationToken?: string;
}

/** Body of the community creation. */
export interface CreateCommunityRequest {
  /** Title. */
  readonly name: string;
  /** Description. */
  readonly description: string;
  /** Category name. */
  readonly category: string;
}

/** Body of the community settings save; optional texts are left out when empty. */
export interface CommunitySettingsRequest {
  /** Title, at least 3 characters. */
  readonly name: string;
  /** Description. */
  readonly description: string;
  /** Card colour. */
  readonly bannerColor?: string;
  /** Category name. */
  readonly category?: string;
  /** Comments allowed. */
  readonly commentsEnabled?: boolean;
  /** Custom domain, trimmed and lower case. */
  readonly customDomain?: string;
  /** "light" or "dark". */
  readonly defaultTheme?: string;
  /** Support inbox switched on. */
  readonly supportInboxEnabled?: boolean;
  /** Label of the support inbox. */
  readonly supportInboxLabel?: string;
  /** Social links and any other settings field. */
  readonly [field: string]: string | boolean | undefined;
}

/** One entry of the cross-community feed; type 1 is a status post. */
export interface FeedItem {
  /** 1 for a status post, anything else for a community post. */
  readonly type: number;
  /** The community post. */
  readonly blogPost?: PostSummary | null;
  /** The status post. */
  readonly statusPost?: StatusPost | null;
  /** Date the feed is ordered by. */
  readonly sortDate?: string;
}

/** Answer of the cross-community feed. */
export interface FeedResult extends ApiResult, NumberedPage, LoadMorePage {
  /** Feed entries. */
  readonly items?: readonly FeedItem[];
  /** The older form of the same feed. */
  readonly posts?: readonly PostSummary[];
}

/** Answer of the featured list. */
export interface FeaturedContentResult extends ApiResult {
  /** The featured communities. */
  readonly featuredCommunities?: readonly Community[];
}

/** A welcome page of a community tier. */
export interface WelcomePage {
  /** Identifier. */
  readonly id: string;
  /** Rich text. */
  readonly content?: string | null;
  /** Shown to new members. */
  readonly isEnabled?: boolean;
  /** Further fields of the creator tools. */
  readonly [field: string]: unknown;
}

/** Answer carrying a welcome page. */
export interface WelcomePageResult extends ApiResult {
  /** The welcome page. */
  readonly welcomePage?: WelcomePage;
}

/** One link of a community's link page. */
export interface LinkTreeLink {
  /** Caption. */
  readonly title: string;
  /** Target. */
  readonly url: string;
  /** Position. */
  readonly sortOrder: number;
}

/** A community's link page. */
export interface LinkTree {
  /** Page background. */
  readonly backgroundColor?: string | null;
  /** Published. */
  readonly isEnabled?: boolean;
  /** Caption of the community link. */
  readonly communityLinkText?: string | null;
  /** The links. */
  readonly links?: readonly LinkTreeLink[];
  /** Further fields of the public page. */
  readonly [field: string]: unknown;
}

/** Answer carrying a link page. */
export interface LinkTreeResult extends ApiResult {
  /** The link page. */
  readonly linkTree?: LinkTree;
}

/** Answer of a direct video upload request. */
export interface UploadUrlResult extends ApiResult {
  /** One-time address for the HTTP PUT of the file. */
  readonly uploadUrl?: string;
}

/** Answer of an image upload. */
export interface UploadResult extends ApiResult {
  /** Address of the stored file. */
  readonly url?: string;
}

/** A list answer of posts in numbered pages. */
export interface PostListResult extends ApiResult, NumberedPage, LoadMorePage {
  /** The posts. */
  readonly posts?: readonly PostSummary[];
}
