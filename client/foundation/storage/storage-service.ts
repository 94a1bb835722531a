import { Injectable } from '@angular/core';

/**
 * The client's key-value store over the web view's local storage.
 *
 * Reads and writes never throw: storage can be disabled or full, and every caller treats a
 * missing value as "use the default", so a failure simply looks like an absent key.
 */
@Injectable({ providedIn: 'root' })
export class StorageService {
  /** The session keys, in the order they are written. */
  static readonly MANAGED_KEYS = ['auth_token', 'auth_refresh_token', 'current_user'] as const;

  private readonly storage: Storage | null = StorageService.findStorage();

  /**
   * Prepares the store at start-up. The desktop host and browsers keep everything in local
   * storage, so there is nothing to move; the call exists so that start-up has one place to wait.
   */
  async init(): Promise<void> {}

  /** Returns the stored string, or null when absent or unreadable. */
  get(key: string): string | null {
    try {
      return this.storage?.getItem(key) ?? null;
    } catch {
      return null;
    }
  }

  /** Stores a string; a failure to write is ignored. */
  set(key: string, value: string): void {
    try {
      this.storage?.setItem(key, value);
    } catch {
      // A full or disabled store must not break the caller; the value is simply not kept.
    }
  }

  /** Deletes a key; a failure is ignored. */
  remove(key: string): void {
    try {
      this.storage?.removeItem(key);
    } catch {
      // Same reasoning as in set().
    }
  }

  private static findStorage(): Storage | null {
    try {
      return typeof window === 'undefined' ? null : window.localStorage;
    } catch {
      // Some privacy settings throw on the mere access of localStorage.
      return null;
    }
  }
}
