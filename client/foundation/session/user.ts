import { SocialLinks } from '../../api/records/social-links';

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

/** Colour of an avatar whose user has none of their own. */
export const DEFAULT_PROFILE_COLOR = '#5865f2';

/** Reads a stored "current_user" value; anything that is not a user record gives null. */
export function parseStoredUser(text: string | null): User | null {
  if (!text) return null;
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
    const record = value as Record<string, unknown>;
    return typeof record['id'] === 'string' && typeof record['email'] === 'string' ? (value as User) : null;
  } catch {
    return null;
  }
}

/** Initials for an avatar: first letters of the two names, else of the e-mail address, else "?". */
export function initialsOf(user: User | null): string {
  if (!user) return '?';
  const fromNames = `${user.firstName?.charAt(0) ?? ''}${user.lastName?.charAt(0) ?? ''}`.toUpperCase();
  return fromNames || user.email.charAt(0).toUpperCase();
}

/** True when a sign-in or registration answer holds a whole session. */
export function isCompleteSession(
  answer: AuthResponse,
): answer is AuthResponse & { token: string; refreshToken: string; user: User } {
  return answer.success === true && !!answer.token && !!answer.refreshToken && !!answer.user;
}
