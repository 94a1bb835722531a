import { ChangeDetectionStrategy, Component, ElementRef, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { AuthService } from '../../foundation/session/auth-service';
import { BlockedSection } from './blocked-section';
import { ProfileDetails } from './profile-details';
import { ProfileFormState } from './profile-form-state';
import { SecuritySection } from './security-section';
import { SessionsSection } from './sessions-section';
import { UsernameCheck } from './username-check';

/** The tabs of the account page, in order. */
export type ProfileTab = 'profile' | 'sessions' | 'security' | 'blocked';

const TABS: readonly { readonly id: ProfileTab; readonly label: string }[] = [
  { id: 'profile', label: 'Profile' },
  { id: 'sessions', label: 'Sessions' },
  { id: 'security', label: 'Security' },
  { id: 'blocked', label: 'Blocked' },
];

/**
 * The signed-in user's account: the public profile and personal details, the devices that hold a
 * session, the password and the account itself, and the users they blocked. Every change the
 * service confirms goes into the session store at once.
 */
@Component({
  selector: 'app-profile',
  imports: [RouterLink, ProfileDetails, SessionsSection, SecuritySection, BlockedSection],
  providers: [ProfileFormState, UsernameCheck],
  templateUrl: './profile-page.html',
  styleUrls: ['../people-controls.css', './profile-sections.css', './profile-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'profile' },
})
export class ProfilePage {
  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef);
  protected readonly user = inject(AuthService).user;
  protected readonly tabs = TABS;
  protected readonly tab = signal<ProfileTab>('profile');

  constructor() {
    // The form shows the stored user at once; the service's copy follows.
    inject(ProfileFormState).refresh();
  }

  protected publicProfile(): string[] {
    const user = this.user();
    if (!user) return ['/app'];
    return user.username ? ['/u', user.username] : ['/user', user.id];
  }

  protected select(tab: ProfileTab): void {
    this.tab.set(tab);
  }

  /** Arrow keys, Home and End move between the tabs, as in any tab list. */
  protected onTabKey(event: KeyboardEvent): void {
    const index = TABS.findIndex((entry) => entry.id === this.tab());
    const moves: Record<string, number> = {
      ArrowRight: index + 1,
      ArrowLeft: index - 1 + TABS.length,
      Home: 0,
      End: TABS.length - 1,
    };
    if (!(event.key in moves)) return;
    event.preventDefault();
    const next = TABS[moves[event.key] % TABS.length];
    this.tab.set(next.id);
    this.host.nativeElement.querySelector<HTMLElement>(`#profile-tab-${next.id}`)?.focus();
  }
}
