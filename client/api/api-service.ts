import { Injectable } from '@angular/core';
import { Observable, map, tap } from 'rxjs';
import { AccountEndpoints } from './account-endpoints';
import { AffiliateEndpoints } from './affiliate-endpoints';
import { BillingPlanEndpoints } from './billing-plan-endpoints';
import { ChatRoomEndpoints } from './chat-room-endpoints';
import { CommerceEndpoints } from './commerce-endpoints';
import { CourseEndpoints } from './course-endpoints';
import { DirectMessageEndpoints } from './direct-message-endpoints';
import { EndpointFamily } from './endpoint-family';
import { EventEndpoints } from './event-endpoints';
import { InboxEndpoints } from './inbox-endpoints';
import { MediaEndpoints } from './media-endpoints';
import { NotificationEndpoints } from './notification-endpoints';
import { ProductEndpoints } from './product-endpoints';
import { SessionEndpoints } from './session-endpoints';
import { apiPath, id, queryParams } from './api-path';
import { ApiResult } from './records/api-result';
import { skipAuthContext } from './skip-auth';
import {
  CommunityBrowseResult,
  CommunityHomeResult,
  CommunityResult,
  CommunitySettingsRequest,
  CreateCommunityRequest,
  CustomDomainStatusResult,
  FeaturedContentResult,
  FeedResult,
  LinkTreeLink,
  LinkTreeResult,
  MyCommunitiesResult,
  PostListResult,
  ResolveDomainResult,
  UploadResult,
  UploadUrlResult,
  WelcomePageResult,
} from './records/community';
import {
  CommentListResult,
  CommentResult,
  PostViewResult,
  PostWriteRequest,
  ReactionResult,
  StoredPostResult,
} from './records/post';
import {
  MemberListResult,
  MemberQuery,
  MemberResult,
  MemberRevenueResult,
  MemberSubscriptionResult,
  MentionableMembersResult,
} from './records/member';

/**
 * One method per REST endpoint of the service; it keeps no state and caches nothing. The
 * session, messaging, notification, account and billing plan endpoints come from their own family files.
 */
@Injectable({ providedIn: 'root' })
export class ApiService extends MediaEndpoints(
  CourseEndpoints(
    EventEndpoints(
      CommerceEndpoints(
        ProductEndpoints(
          AffiliateEndpoints(
            BillingPlanEndpoints(
              AccountEndpoints(
                SessionEndpoints(
                  NotificationEndpoints(InboxEndpoints(DirectMessageEndpoints(ChatRoomEndpoints(EndpointFamily)))),
                ),
              ),
            ),
          ),
        ),
      ),
    ),
  ),
) {
  // Communities

  /** Creates a community. */
  createCommunity(body: CreateCommunityRequest): Observable<ApiResult> {
    return this.client.post(() => '/community', body);
  }

  /** The user's communities with the user's role in each. */
  getMyCommunities(): Observable<MyCommunitiesResult> {
    return this.client.get(() => '/community/mine');
  }

  /** One community. */
  getCommunity(communityId: string): Observable<CommunityResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}`);
  }

  /** The owner's dashboard figures. */
  getCommunityDashboard(communityId: string): Observable<ApiResult & { dashboard?: unknown }> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/dashboard`);
  }

  /** Saves the community's settings. */
  updateCommunitySettings(communityId: string, body: CommunitySettingsRequest): Observable<CommunityResult> {
    return this.client.put(() => apiPath`/community/${id(communityId, 'communityId')}/settings`, body);
  }

  /** Uploads the community's icon. */
  uploadCommunityIcon(communityId: string, file: Blob): Observable<UploadResult> {
    return this.client.upload(() => apiPath`/community/${id(communityId, 'communityId')}/icon`, file);
  }

  /** Uploads the community's banner. */
  uploadCommunityBanner(communityId: string, file: Blob): Observable<UploadResult> {
    return this.client.upload(() => apiPath`/community/${id(communityId, 'communityId')}/banner`, file);
  }

  /** Removes the community's banner. */
  removeCommunityBanner(communityId: string): Observable<ApiResult> {
    return this.client.delete(() => apiPath`/community/${id(communityId, 'communityId')}/banner`);
  }

  /** Every community, optionally of one category. */
  browseCommunities(category?: string): Observable<CommunityBrowseResult> {
    return this.client.get(() => '/community/browse', { params: queryParams([['category', category]]) });
  }

  /** The community home payload for a member. */
  getCommunityHome(communityId: string): Observable<CommunityHomeResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/home`);
  }

  /** The community home payload by slug, for the signed-in user. */
  getCommunityHomeBySlug(slug: string): Observable<CommunityHomeResult> {
    return this.client.get(() => apiPath`/community/slug/${slug}/home`);
  }

  /** The community home payload by slug, as a visitor sees it. */
  getCommunityHomeBySlugPublic(slug: string): Observable<CommunityHomeResult> {
    return this.client.get(() => apiPath`/community/slug/${slug}/home`, { context: skipAuthContext() });
  }

  /** Finds the community a custom domain belongs to. */
  resolveDomain(domain: string): Observable<ResolveDomainResult> {
    return this.client.get(() => '/community/resolve-domain', {
      params: queryParams([['domain', domain]]),
      context: skipAuthContext(),
    });
  }

  /** DNS state of the community's custom domain. */
  getCustomDomainStatus(communityId: string): Observable<CustomDomainStatusResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/custom-domain-status`);
  }

  /** Joins a community, crediting the referral code when given. */
  joinCommunity(communityId: string, refCode?: string): Observable<ApiResult> {
    return this.client.post(
      () => apiPath`/community/${id(communityId, 'communityId')}/join`,
      {},
      {
        params: queryParams([['ref_code', refCode]]),
      },
    );
  }

  /** Records that the member has seen the welcome page. */
  markWelcomePageSeen(communityId: string): Observable<ApiResult> {
    return this.client.post(() => apiPath`/community/${id(communityId, 'communityId')}/welcome-page-seen`, {});
  }

  /** The cross-community feed. */
  getFeed(page = 1, pageSize = 20): Observable<FeedResult> {
    return this.client.get(() => '/feed', {
      params: queryParams([
        ['page', page],
        ['pageSize', pageSize],
      ]),
    });
  }

  /** The featured communities. */
  getFeaturedContent(): Observable<FeaturedContentResult> {
    return this.client.get(() => '/feed/featured');
  }

  // Community presentation pages

  /** Every welcome page of the community. */
  getWelcomePages(communityId: string): Observable<ApiResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/welcome-pages`);
  }

  /** The welcome page of a plan, created when missing; without a plan, the visitors' page. */
  getOrCreateWelcomePage(communityId: string, planId?: string): Observable<WelcomePageResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/welcome-pages/edit`, {
      params: queryParams([['planId', planId]]),
    });
  }

  /** Saves a welcome page. */
  updateWelcomePage(
    communityId: string,
    welcomePageId: string,
    body: { content: string; isEnabled: boolean },
  ): Observable<WelcomePageResult> {
    return this.client.put(() => this.welcomePagePath(communityId, welcomePageId), body);
  }

  /** A one-time address for the welcome page's video. */
  getWelcomePageUploadUrl(communityId: string, welcomePageId: string): Observable<UploadUrlResult> {
    return this.client.post(() => `${this.welcomePagePath(communityId, welcomePageId)}/upload-url`, {});
  }

  /** Tells the service the welcome page's video upload has finished. */
  markWelcomePageUploadComplete(communityId: string, welcomePageId: string): Observable<ApiResult> {
    return this.client.post(() => `${this.welcomePagePath(communityId, welcomePageId)}/upload-complete`, {});
  }

  /** Drops the welcome page's video. */
  resetWelcomePageVideo(communityId: string, welcomePageId: string): Observable<ApiResult> {
    return this.client.post(() => `${this.welcomePagePath(communityId, welcomePageId)}/reset-video`, {});
  }

  /** The community's link page for editing. */
  getLinkTree(communityId: string): Observable<LinkTreeResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/linktree`);
  }

  /** Saves the community's link page. */
  updateLinkTree(
    communityId: string,
    body: { backgroundColor: string; isEnabled: boolean; communityLinkText: string; links: readonly LinkTreeLink[] },
  ): Observable<ApiResult> {
    return this.client.put(() => apiPath`/community/${id(communityId, 'communityId')}/linktree`, body);
  }

  /** A community's public link page. */
  getPublicLinkTree(slug: string): Observable<LinkTreeResult> {
    return this.client.get(() => apiPath`/linktree/${slug}`, { context: skipAuthContext() });
  }

  // Posts, comments and reactions

  /** The community's feed of posts. */
  getCommunityPostsFeed(communityId: string, page = 1, pageSize = 20): Observable<PostListResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/posts/feed`, {
      params: queryParams([
        ['page', page],
        ['pageSize', pageSize],
      ]),
    });
  }

  /** The administration list of posts. */
  getPosts(
    communityId: string,
    filter: { search?: string; status?: number; page?: number; pageSize?: number } = {},
  ): Observable<PostListResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/posts`, {
      params: queryParams([
        ['search', filter.search],
        ['status', filter.status],
        ['page', filter.page],
        ['pageSize', filter.pageSize],
      ]),
    });
  }

  /** A post as the editor reads it. */
  getPost(communityId: string, postId: string): Observable<StoredPostResult> {
    return this.client.get(() => this.postPath(communityId, postId));
  }

  /** Creates a post. */
  createPost(communityId: string, body: PostWriteRequest): Observable<StoredPostResult> {
    return this.client.post(() => apiPath`/community/${id(communityId, 'communityId')}/posts`, body);
  }

  /** Saves a post. */
  updatePost(communityId: string, postId: string, body: PostWriteRequest): Observable<StoredPostResult> {
    return this.client.put(() => this.postPath(communityId, postId), body);
  }

  /** Deletes a post. */
  deletePost(communityId: string, postId: string): Observable<ApiResult> {
    return this.client.delete(() => this.postPath(communityId, postId));
  }

  /** Uploads an image for rich text, covers and thumbnails. */
  uploadContentImage(communityId: string, file: Blob): Observable<UploadResult> {
    return this.client.upload(() => apiPath`/community/${id(communityId, 'communityId')}/posts/upload-image`, file);
  }

  /** A one-time address for the post's video. */
  getPostUploadUrl(communityId: string, postId: string): Observable<UploadUrlResult> {
    return this.client.post(() => `${this.postPath(communityId, postId)}/upload-url`, {});
  }

  /** Tells the service the post's video upload has finished. */
  markPostUploadComplete(communityId: string, postId: string): Observable<ApiResult> {
    return this.client.post(() => `${this.postPath(communityId, postId)}/upload-complete`, {});
  }

  /** Drops the post's video. */
  resetPostVideoStatus(communityId: string, postId: string): Observable<ApiResult> {
    return this.client.post(() => `${this.postPath(communityId, postId)}/reset-video`, {});
  }

  /** The member's view of a post. */
  getPostView(communityId: string, postId: string): Observable<PostViewResult> {
    return this.client.get(() => `${this.postPath(communityId, postId)}/view`);
  }

  /** The member's view of a post, addressed by slugs. */
  getPostViewBySlug(slug: string, postSlug: string): Observable<PostViewResult> {
    return this.client.get(() => apiPath`/community/by-slug/${slug}/posts/${postSlug}/view`);
  }

  /** A page of a post's comments. */
  getPostComments(communityId: string, postId: string, page = 1, pageSize = 5): Observable<CommentListResult> {
    return this.client.get(() => `${this.postPath(communityId, postId)}/comments`, {
      params: queryParams([
        ['page', page],
        ['pageSize', pageSize],
      ]),
    });
  }

  /** Adds a comment to a post. */
  createComment(communityId: string, postId: string, body: { content: string }): Observable<CommentResult> {
    return this.client.post(() => `${this.postPath(communityId, postId)}/comments`, body);
  }

  /** Deletes a comment. */
  deleteComment(communityId: string, commentId: string): Observable<ApiResult> {
    return this.client.delete(
      () => apiPath`/community/${id(communityId, 'communityId')}/comments/${id(commentId, 'commentId')}`,
    );
  }

  /** Adds, changes or removes the viewer's reaction to a post. */
  togglePostReaction(communityId: string, postId: string, emoji = 'ThumbsUp'): Observable<ReactionResult> {
    return this.client.post(() => `${this.postPath(communityId, postId)}/like`, { emoji });
  }

  // Members

  /** The member list with its filters. */
  getMembers(communityId: string, query: MemberQuery = {}): Observable<MemberListResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/members`, {
      params: queryParams([
        ['search', query.search],
        ['role', query.role],
        ['isBlocked', query.isBlocked],
        ['statsFilter', query.statsFilter],
        ['page', query.page],
        ['pageSize', query.pageSize],
      ]),
    });
  }

  /** One member. */
  getMember(communityId: string, memberId: string): Observable<MemberResult> {
    return this.client.get(() => this.memberPath(communityId, memberId));
  }

  /** People who can be mentioned in chat. */
  searchMentionableMembers(communityId: string, q?: string): Observable<MentionableMembersResult> {
    return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/members/mentionable`, {
      params: queryParams([['q', q]]),
    });
  }

  /** Changes a member's role. */
  updateMember(communityId: string, memberId: string, body: { role: number }): Observable<ApiResult> {
    return this.client.put(() => this.memberPath(communityId, memberId), body);
  }

  /** Removes a member. */
  removeMember(communityId: string, memberId: string): Observable<ApiResult> {
    return this.client.delete(() => this.memberPath(communityId, memberId));
  }

  /** Blocks a member. */
  blockMember(communityId: string, memberId: string): Observable<ApiResult> {
    return this.client.post(() => `${this.memberPath(communityId, memberId)}/block`, {});
  }

  /** Unblocks a member. */
  unblockMember(communityId: string, memberId: string): Observable<ApiResult> {
    return this.client.post(() => `${this.memberPath(communityId, memberId)}/unblock`, {});
  }

  /** What a member has paid. */
  getMemberRevenue(communityId: string, memberId: string): Observable<MemberRevenueResult> {
    return this.client.get(() => `${this.memberPath(communityId, memberId)}/revenue`);
  }

  /** A member's subscription. */
  getMemberSubscription(communityId: string, memberId: string): Observable<MemberSubscriptionResult> {
    return this.client.get(() => `${this.memberPath(communityId, memberId)}/subscription`);
  }

  /** Sets a member's subscription to end. */
  cancelMemberSubscription(communityId: string, memberId: string): Observable<MemberSubscriptionResult> {
    return this.client.post(() => `${this.memberPath(communityId, memberId)}/cancel-subscription`, {});
  }

  /**
   * Downloads the member list as CSV and hands it to the user as "members-YYYY-MM-DD.csv";
   * completes once the file has been handed over.
   */
  exportMembersCsv(communityId: string): Observable<void> {
    return this.client
      .download(() => apiPath`/community/${id(communityId, 'communityId')}/members/export`)
      .pipe(
        map((file) => this.client.saveFile(file, `members-${new Date().toISOString().slice(0, 10)}.csv`)),
        tap({ error: (error: unknown) => console.error('Failed to export members CSV', error) }),
      );
  }

  private postPath(communityId: string, postId: string): string {
    return apiPath`/community/${id(communityId, 'communityId')}/posts/${id(postId, 'postId')}`;
  }

  private memberPath(communityId: string, memberId: string): string {
    return apiPath`/community/${id(communityId, 'communityId')}/members/${id(memberId, 'memberId')}`;
  }

  private welcomePagePath(communityId: string, welcomePageId: string): string {
    return apiPath`/community/${id(communityId, 'communityId')}/welcome-pages/${id(welcomePageId, 'welcomePageId')}`;
  }
}
