import { ApiResult } from './api-result';
import { SocialLinkField, SocialLinks } from './social-links';

/**
 * The signed-in user as the service describes it and the client stores it under "current_user";
 * the social links are those of the public profile.
 */
export interface User extends SocialLinks {
  /** The user's identifier (GUID). */
  readonly id: string;
  /** Sign-in address; fallback for initials and display names. */
  readonly email: string;
  /** Given name. */
  readonly firstName?: string | null;
  /** Family name. */
  readonly lastName?: string | null;
  /** Public handle of 3 to 30 letters, digits and underscores. */
  readonly username?: string | null;
  /** Optional display name. */
  readonly displayName?: string | null;
  /** Profile text. */
  readonly bio?: string | null;
  /** Avatar address. */
  readonly profileImageUrl?: string | null;
  /** Banner address of the public profile. */
  readonly heroImageUrl?: string | null;
  /** Avatar colour as "#rrggbb". */
  readonly profileColor?: string | null;
  /** Profile location. */
  readonly location?: string | null;
  /** Profile web site. */
  readonly website?: string | null;
  /** "light" selects the light theme; any other value means dark. */
  readonly themePreference?: string | null;
  /** True for the platform operator. */
  readonly masterAccess?: boolean | null;
  /** False while the e-mail address is unverified. */
  readonly emailConfirmed?: boolean | null;
}

/** The answer of sign-in, registration and token renewal. */
export interface AuthResponse {
  /** Whether the operation succeeded. */
  readonly success: boolean;
  /** Reason shown to the user when it did not. */
  readonly message?: string | null;
  /** New access token. */
  readonly token?: string | null;
  /** New refresh token; always stored together with the access token. */
  readonly refreshToken?: string | null;
  /** The user, on sign-in and registration only. */
  readonly user?: User | null;
}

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

/**
 * Body of a profile save. A member left out stays as it is; "" clears an optional text (the names
 * cannot be cleared).
 */
export interface ProfileUpdateRequest extends Partial<Readonly<Record<SocialLinkField, string>>> {
  /** Given name. */
  readonly firstName?: string;
  /** Family name. */
  readonly lastName?: string;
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
