import { Injectable, computed, inject, signal } from '@angular/core';
import { StorageService } from '../storage/storage-service';
import { ERROR_REPORTER } from '../error-reporting/error-reporter';
import { User } from '../../api/records/account';
import { DEFAULT_PROFILE_COLOR, initialsOf, parseStoredUser } from './user';

/** A piece of work that must run before the stored session disappears; gets the access token. */
export type LogoutCleanup = (token: string) => void | Promise<void>;

const TOKEN_KEY = 'auth_token';
const REFRESH_TOKEN_KEY = 'auth_refresh_token';
const USER_KEY = 'current_user';

/** The session: stored tokens, the signed-in user and what derives from it. */
@Injectable({ providedIn: 'root' })
export class AuthService {
  private readonly storage = inject(StorageService);
  private readonly reporter = inject(ERROR_REPORTER);
  private readonly currentUser = signal<User | null>(this.loadUser());
  private cleanups: LogoutCleanup[] = [];

  /** The signed-in user, or null when signed out. */
  readonly user = this.currentUser.asReadonly();
  /** True exactly when a user is present; the tokens are not consulted. */
  readonly isAuthenticated = computed(() => this.currentUser() !== null);
  /** Avatar initials of the user, "?" without one. */
  readonly userInitials = computed(() => initialsOf(this.currentUser()));
  /** Avatar colour of the user, with the product's default when unset. */
  readonly userProfileColor = computed(() => this.currentUser()?.profileColor || DEFAULT_PROFILE_COLOR);
  /** True for the platform operator. */
  readonly isMasterAdmin = computed(() => this.currentUser()?.masterAccess === true);

  /** The stored access token. */
  getToken(): string | null {
    return this.storage.get(TOKEN_KEY);
  }

  /** The stored refresh token. */
  getRefreshToken(): string | null {
    return this.storage.get(REFRESH_TOKEN_KEY);
  }

  /** Stores a new session after sign-in or registration. */
  saveAuthentication(token: string, refreshToken: string, user: User): void {
    this.storage.set(TOKEN_KEY, token);
    this.storage.set(REFRESH_TOKEN_KEY, refreshToken);
    this.storage.set(USER_KEY, JSON.stringify(user));
    this.setUser(user);
  }

  /** Stores a renewed token pair; the user stays as it is. */
  updateTokens(token: string, refreshToken: string): void {
    this.storage.set(TOKEN_KEY, token);
    this.storage.set(REFRESH_TOKEN_KEY, refreshToken);
  }

  /** Stores a changed user record. */
  updateUser(user: User): void {
    this.storage.set(USER_KEY, JSON.stringify(user));
    this.setUser(user);
  }

  /** Adds work to run at sign-out, in registration order. */
  registerLogoutCleanup(cleanup: LogoutCleanup): void {
    this.cleanups.push(cleanup);
  }

  /** Removes every registration of this exact callback. */
  unregisterLogoutCleanup(cleanup: LogoutCleanup): void {
    this.cleanups = this.cleanups.filter((entry) => entry !== cleanup);
  }

  /** Reads the stored user again, after the store has been prepared at start-up. */
  reloadUser(): void {
    const user = this.loadUser();
    this.currentUser.set(user);
    if (user) this.reporter.setUser(user);
  }

  /**
   * Ends the session locally. The clean-ups run first and still see the tokens; only then
   * do the keys go and observers see the signed-out state.
   */
  async logout(): Promise<void> {
    const token = this.getToken() ?? '';
    for (const cleanup of [...this.cleanups]) {
      try {
        await cleanup(token);
      } catch (error) {
        console.warn('[AuthService] logout clean-up failed:', error);
      }
    }
    this.storage.remove(TOKEN_KEY);
    this.storage.remove(REFRESH_TOKEN_KEY);
    this.storage.remove(USER_KEY);
    this.currentUser.set(null);
    this.reporter.setUser(null);
  }

  private loadUser(): User | null {
    return parseStoredUser(this.storage.get(USER_KEY));
  }

  private setUser(user: User): void {
    this.currentUser.set(user);
    this.reporter.setUser(user);
  }
}
