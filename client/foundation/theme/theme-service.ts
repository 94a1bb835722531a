import { DOCUMENT } from '@angular/common';
import { Injectable, Injector, computed, effect, inject, signal, untracked } from '@angular/core';
import { AuthService } from '../session/auth-service';
import { StorageService } from '../storage/storage-service';
import { lazyApi } from '../../api/lazy-api';
import { User } from '../../api/records/account';

/** One of the two looks of the client. */
export type Theme = 'light' | 'dark';

const COMMUNITY_THEME_KEY = '__cvh_cd_theme';

/** Reads a stored or sent theme value; anything but the two names is no theme. */
export function parseTheme(value: unknown): Theme | null {
  return value === 'light' || value === 'dark' ? value : null;
}

/** The light or dark theme, derived from the user's preference or a community's default. */
@Injectable({ providedIn: 'root' })
export class ThemeService {
  private readonly auth = inject(AuthService);
  private readonly storage = inject(StorageService);
  private readonly injector = inject(Injector);
  private readonly root = inject(DOCUMENT).documentElement;
  private readonly current = signal<Theme>('dark');
  private communityDefault: Theme | null = null;
  private initialised = false;

  /** The theme shown now. */
  readonly theme = this.current.asReadonly();
  /** True while the light theme is shown. */
  readonly isLight = computed(() => this.current() === 'light');

  /** Applies the start-up theme and follows every later change of the signed-in user. */
  init(): void {
    if (this.initialised) return;
    this.initialised = true;
    this.communityDefault = parseTheme(this.storage.get(COMMUNITY_THEME_KEY));
    this.applyFor(this.auth.user());
    effect(
      () => {
        const user = this.auth.user();
        untracked(() => this.applyFor(user));
      },
      { injector: this.injector },
    );
  }

  /** Sets the default of the community whose domain serves the client; visitors see it at once. */
  setCommunityDefault(theme: Theme | null): void {
    this.communityDefault = theme;
    if (theme) this.storage.set(COMMUNITY_THEME_KEY, theme);
    else this.storage.remove(COMMUNITY_THEME_KEY);
    if (!this.auth.user()) this.apply(theme === 'light' ? 'light' : 'dark');
  }

  /** Flips the theme at once and, for a signed-in user, saves it; a failed save flips it back. */
  toggleTheme(): void {
    const previous = this.current();
    const next: Theme = previous === 'light' ? 'dark' : 'light';
    this.apply(next);
    if (!this.auth.user()) return;
    // Only the theme: names sent from a stored copy could undo a change made on another device.
    lazyApi(this.injector).then(
      (api) =>
        api.updateProfile({ themePreference: next }).subscribe({
          next: (answer) => {
            if (!answer.success) {
              this.apply(previous);
              return;
            }
            if (answer.user) this.auth.updateUser(answer.user);
          },
          error: () => this.apply(previous),
        }),
      () => this.apply(previous),
    );
  }

  private applyFor(user: User | null): void {
    if (user) this.apply(user.themePreference === 'light' ? 'light' : 'dark');
    else this.apply(this.communityDefault === 'light' ? 'light' : 'dark');
  }

  private apply(theme: Theme): void {
    this.current.set(theme);
    if (theme === 'light') this.root.setAttribute('data-theme', 'light');
    else this.root.removeAttribute('data-theme');
  }
}
