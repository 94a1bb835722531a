import { inject } from '@angular/core';
import { Observable } from 'rxjs';
import { API_SESSION } from './api-environment';
import { InvalidPathValueError, apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import {
  BlockStatusResult,
  BlockedUsersResult,
  EmailPreferences,
  EmailPreferencesResult,
  ProfileImageResult,
  ProfileResult,
  ProfileUpdateRequest,
  ReportRequest,
  SessionsResult,
  UsernameAvailabilityResult,
} from './records/account';
import { ApiResult } from './records/api-result';

function blockPath(userId: string): string {
  return apiPath`/blocks/${id(userId, 'userId')}`;
}

/** The signed-in user's own account, blocking and reporting. */
export function AccountEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class AccountFamily extends Base {
    private readonly session = inject(API_SESSION);

    /** Reads the signed-in user's profile. */
    getProfile(): Observable<ProfileResult> {
      return this.client.get(() => '/user/profile');
    }

    /** Saves the signed-in user's profile. */
    updateProfile(body: ProfileUpdateRequest): Observable<ProfileResult> {
      return this.client.put(() => '/user/profile', body);
    }

    /** Uploads the user's avatar. */
    uploadProfileImage(file: Blob): Observable<ProfileImageResult> {
      return this.client.upload(() => '/user/profile-image', file);
    }

    /** Uploads the banner of the user's public profile. */
    uploadHeroImage(file: Blob): Observable<ProfileImageResult> {
      return this.client.upload(() => '/user/hero-image', file);
    }

    /** Whether nobody else has this user name; a name with a blank is never asked about. */
    checkUsername(username: string): Observable<UsernameAvailabilityResult> {
      return this.client.get(() => {
        if (/\s/.test(username)) throw new InvalidPathValueError('username', username, 'a name without blanks');
        return apiPath`/user/check-username/${username}`;
      });
    }

    /** The user's signed-in sessions; the current one is marked. */
    getSessions(): Observable<SessionsResult> {
      return this.client.get(() => '/user/sessions', { headers: this.currentTokenHeader() });
    }

    /** Ends one session. */
    revokeSession(sessionId: string): Observable<ApiResult> {
      return this.client.delete(() => apiPath`/user/sessions/${id(sessionId, 'sessionId')}`);
    }

    /** Ends every session but the current one. */
    revokeAllOtherSessions(): Observable<ApiResult> {
      return this.client.delete(() => '/user/sessions', { headers: this.currentTokenHeader() });
    }

    /** Deletes the account after checking the password. */
    deleteAccount(password: string): Observable<ApiResult> {
      return this.client.delete(() => '/user/account', { body: { password } });
    }

    /** The member's e-mail choices for a community. */
    getEmailPreferences(communityId: string): Observable<EmailPreferencesResult> {
      return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/email-preferences`);
    }

    /** Saves the member's e-mail choices for a community; both are always sent. */
    updateEmailPreferences(communityId: string, body: EmailPreferences): Observable<ApiResult> {
      const { postEmailsEnabled, eventEmailsEnabled } = body;
      return this.client.put(() => apiPath`/community/${id(communityId, 'communityId')}/email-preferences`, {
        postEmailsEnabled,
        eventEmailsEnabled,
      });
    }

    /** Blocks a user. */
    blockUser(userId: string): Observable<ApiResult> {
      return this.client.post(() => blockPath(userId), {});
    }

    /** Unblocks a user. */
    unblockUser(userId: string): Observable<ApiResult> {
      return this.client.delete(() => blockPath(userId));
    }

    /** The users the user has blocked. */
    getBlockedUsers(): Observable<BlockedUsersResult> {
      return this.client.get(() => '/blocks');
    }

    /** Whether either of the two has blocked the other. */
    getBlockStatus(userId: string): Observable<BlockStatusResult> {
      return this.client.get(() => `${blockPath(userId)}/status`);
    }

    /** Reports content or a user; reports of users never name a community. */
    submitReport(report: ReportRequest): Observable<ApiResult> {
      const { communityId, details, ...rest } = report;
      const body = {
        ...rest,
        ...(details ? { details } : {}),
        ...(communityId && report.contentType !== 'user' ? { communityId } : {}),
      };
      return this.client.post(() => '/reports', body);
    }

    private currentTokenHeader(): Record<string, string> {
      const refreshToken = this.session.getRefreshToken();
      return refreshToken ? { 'X-Current-Token': refreshToken } : {};
    }
  }
  return AccountFamily;
}
