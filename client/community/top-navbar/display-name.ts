import { User } from '../../api/records/account';

/** The name the top bar shows for a user: the display name, else the full name, else the e-mail address. */
export function displayNameOf(user: User): string {
  const fullName = [user.firstName?.trim(), user.lastName?.trim()].filter(Boolean).join(' ');
  return user.displayName?.trim() || fullName || user.email;
}
