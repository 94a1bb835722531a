import { Injector, inject } from '@angular/core';
import { CanActivateFn, Router } from '@angular/router';
import { catchError, from, map, of, switchMap } from 'rxjs';
import { AuthService } from '../session/auth-service';
import { lazyApi } from '../../api/lazy-api';
import { ADMIN_ROLE } from '../../api/records/community';

/** Admits a user who administers at least one community; a failed check counts as a refusal. */
export const communityAdminGuard: CanActivateFn = () => {
  const router = inject(Router);
  if (!inject(AuthService).isAuthenticated()) return router.createUrlTree(['/login']);
  const refuse = router.createUrlTree(['/app']);
  return from(lazyApi(inject(Injector))).pipe(
    switchMap((api) => api.getMyCommunities()),
    map((answer) =>
      answer.success && (answer.communities ?? []).some((community) => (community.userRole ?? 0) >= ADMIN_ROLE)
        ? true
        : refuse,
    ),
    catchError(() => of(refuse)),
  );
};
