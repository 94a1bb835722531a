import { ApiResult } from './api-result';
import { User } from '../../foundation/session/user';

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

/** Body of a profile save; the theme switch sends only the names and the theme. */
export interface ProfileUpdateRequest {
  /** Given name. */
  readonly firstName: string;
  /** Family name. */
  readonly lastName: string;
  /** "light" or "dark". */
  readonly themePreference?: string;
  /** Any other profile field. */
  readonly [field: string]: string | undefined;
}

/** Answer carrying the user. */
export interface ProfileResult extends ApiResult {
  /** The user record. */
  readonly user?: User;
}
