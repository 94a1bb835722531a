import { ApiResult } from './api-result';
import { User } from '../../foundation/session/user';
import { SocialLinkField } from './social-links';

/** Body of sign-in. */
export interface LoginRequest {
  /** Sign-in address. */
  readonly email: string;
  /** Password. */
  readonly password: string;
  /** Community the visitor came to join. */
  readonly communitySlug?: string;
}

/** Body of registration. */
export interface RegisterRequest {
  /** Sign-in address. */
  readonly email: string;
  /** Password, at least 8 characters. */
  readonly password: string;
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** "light" or "dark". */
  readonly themePreference: string;
  /** Community the visitor came to join. */
  readonly communitySlug?: string;
}

/** Body of the password change. */
export interface ChangePasswordRequest {
  /** The password now. */
  readonly currentPassword: string;
  /** The new password. */
  readonly newPassword: string;
  /** The new password again. */
  readonly confirmPassword: string;
}

/** Body of a profile save; every member but the names is left out when empty. */
export interface ProfileUpdateRequest extends Partial<Readonly<Record<SocialLinkField, string>>> {
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** "light" or "dark"; sent only by the theme switch. */
  readonly themePreference?: string;
  /** Avatar colour as "#rrggbb". */
  readonly profileColor?: string;
  /** Public handle. */
  readonly username?: string;
  /** Name shown. */
  readonly displayName?: string;
  /** Profile text. */
  readonly bio?: string;
  /** Location. */
  readonly location?: string;
  /** Web site. */
  readonly website?: string;
}

/** Answer carrying the user. */
export interface ProfileResult extends ApiResult {
  /** The user record. */
  readonly user?: User;
}

/** Answer of a profile or hero image upload. */
export interface ProfileImageResult extends ApiResult {
  /** Address of the stored image. */
  readonly url?: string;
}

/** Answer of the user-name check. */
export interface UsernameAvailabilityResult extends ApiResult {
  /** Nobody else has the name. */
  readonly available?: boolean;
}

/** One signed-in session of the user. */
export interface UserSession {
  /** Session id. */
  readonly id: string;
  /** This is the session making the request. */
  readonly isCurrent: boolean;
  /** Operating system of the device. */
  readonly operatingSystem?: string | null;
  /** Browser or client of the device. */
  readonly browser?: string | null;
  /** Address the session was last used from. */
  readonly ipAddress?: string | null;
  /** When the session began. */
  readonly createdAt: string;
  /** When the session was last used. */
  readonly lastUsedAt?: string | null;
}

/** Answer of the session list. */
export interface SessionsResult extends ApiResult {
  /** The sessions. */
  readonly sessions?: readonly UserSession[];
}

/** A member's e-mail choices for one community. */
export interface EmailPreferences {
  /** E-mails about new posts. */
  readonly postEmailsEnabled: boolean;
  /** E-mails about events. */
  readonly eventEmailsEnabled: boolean;
}

/** Answer of the e-mail choices. */
export type EmailPreferencesResult = ApiResult & Partial<EmailPreferences>;

/** A user the signed-in user has blocked. */
export interface BlockedUser {
  /** Their user id. */
  readonly userId: string;
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Avatar colour. */
  readonly profileColor?: string | null;
  /** When they were blocked. */
  readonly blockedAt: string;
}

/** Answer of the blocked users. */
export interface BlockedUsersResult extends ApiResult {
  /** The blocked users. */
  readonly users?: readonly BlockedUser[];
}

/** Answer of the block state between the user and someone else. */
export interface BlockStatusResult extends ApiResult {
  /** The user has blocked them. */
  readonly isBlocked?: boolean;
  /** They have blocked the user. */
  readonly isBlockedBy?: boolean;
}

/** What can be reported. */
export type ReportContentType = 'post' | 'comment' | 'message' | 'user';

/** Body of a report. */
export interface ReportRequest {
  /** Kind of the reported content. */
  readonly contentType: ReportContentType;
  /** Its id. */
  readonly contentId: string;
  /** The report dialog's reason key. */
  readonly reason: string;
  /** Further words of the reporter. */
  readonly details?: string;
  /** The community the content belongs to; never sent for users. */
  readonly communityId?: string;
}
