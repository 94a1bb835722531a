import { BillingPlan } from '../../api/records/billing-plan';
import { ShopContentItem } from '../../api/records/commerce';
import { CommunityHome } from '../../api/records/community';
import { PostSummary } from '../../api/records/post';

/** A member in the sidebar's "Recent Members". */
export interface HomeMember {
  readonly id: string;
  readonly username?: string | null;
  readonly firstName?: string | null;
  readonly lastName?: string | null;
  readonly profileImageUrl?: string | null;
  readonly profileColor?: string | null;
}

/** A chat room of the chat tab. */
export interface HomeChatRoom {
  readonly id: string;
  readonly name: string;
  readonly description?: string | null;
  readonly isFree?: boolean;
  readonly isLocked?: boolean;
}

/** The getting-started page: a video, rich text, or both. */
export interface HomeWelcomePage {
  readonly content?: string | null;
  readonly muxPlaybackId?: string | null;
}

/** What the page needs of a course to decide whether choosing the tab opens it directly. */
export interface HomeCourse {
  readonly id: string;
  readonly isFree?: boolean;
}

/**
 * The home payload as this page reads it. The shared record leaves the page's fields untyped;
 * the service omits what a community lacks, so every list and count may be missing.
 */
export interface HomePayload extends CommunityHome {
  readonly createdAt?: string | null;
  readonly ownerName?: string | null;
  readonly isMember?: boolean;
  readonly hasWelcomePages?: boolean;
  readonly welcomePage?: HomeWelcomePage | null;
  readonly hasSeenWelcomePage?: boolean;
  readonly posts?: readonly PostSummary[];
  readonly courses?: readonly HomeCourse[];
  readonly courseCount?: number;
  readonly fileFolders?: readonly unknown[];
  readonly fileFolderCount?: number;
  readonly chatRooms?: readonly HomeChatRoom[];
  readonly events?: readonly unknown[];
  readonly eventCount?: number;
  readonly plans?: readonly BillingPlan[];
  readonly photoAlbumCount?: number;
  readonly videoCategoryCount?: number;
  readonly podcastCategoryCount?: number;
  readonly digitalProductCount?: number;
  readonly shopContentItems?: readonly ShopContentItem[];
  readonly recentMembers?: readonly HomeMember[];
}
