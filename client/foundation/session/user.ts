import { AuthResponse, User } from '../../api/records/account';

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
