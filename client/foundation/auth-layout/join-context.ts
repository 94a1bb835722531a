import { DestroyRef, Injector, inject, signal } from '@angular/core';
import { ActivatedRoute, Router } from '@angular/router';
import { from, switchMap } from 'rxjs';
import { lazyApi } from '../../api/lazy-api';
import { AuthService } from '../session/auth-service';
import { AuthResponse } from '../../api/records/account';
import { isCompleteSession } from '../session/user';
import { isSafeReturnUrl } from '../navigation/safe-addresses';

/**
 * The community a visitor came to join and where to go afterwards, read from the query of
 * the sign-in and registration pages; the community's name is looked up for the heading.
 */
export class JoinContext {
  /** Slug from the `community` parameter. */
  readonly communitySlug: string | null;
  /** Name of that community, once known. */
  readonly communityName = signal<string | null>(null);
  /** The `returnUrl` parameter as given. */
  readonly returnUrl: string | null;
  /** Query parameters that carry both over to the sibling page. */
  readonly carryOver: Record<string, string>;

  private readonly auth = inject(AuthService);
  private readonly router = inject(Router);

  constructor() {
    const query = inject(ActivatedRoute).snapshot.queryParamMap;
    this.communitySlug = query.get('community') || null;
    this.returnUrl = query.get('returnUrl') || null;
    this.carryOver = {
      ...(this.communitySlug ? { community: this.communitySlug } : {}),
      ...(this.returnUrl ? { returnUrl: this.returnUrl } : {}),
    };
    if (!this.communitySlug) return;
    // A failed lookup only leaves the heading out.
    const slug = this.communitySlug;
    const lookup = from(lazyApi(inject(Injector)))
      .pipe(switchMap((api) => api.getCommunityHomeBySlugPublic(slug)))
      .subscribe({
        next: (answer) => {
          if (answer.success && answer.community) this.communityName.set(answer.community.name);
        },
        error: () => undefined,
      });
    inject(DestroyRef).onDestroy(() => lookup.unsubscribe());
  }

  /**
   * Keeps the session of a sign-in or registration answer and opens the return address, or the
   * app when that address could lead elsewhere. An answer that lacks any part of a session keeps
   * nothing and is refused.
   */
  enter(answer: AuthResponse): boolean {
    if (!isCompleteSession(answer)) return false;
    this.auth.saveAuthentication(answer.token, answer.refreshToken, answer.user);
    void this.router.navigateByUrl(isSafeReturnUrl(this.returnUrl) ? this.returnUrl : '/app');
    return true;
  }
}
