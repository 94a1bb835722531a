import { inject } from '@angular/core';
import { CanActivateFn, Router } from '@angular/router';
import { catchError, map, of } from 'rxjs';
import { AuthService } from '../session/auth-service';
import { ApiService } from '../../api/api-service';
import { ADMIN_ROLE } from '../../api/records/community';

/** Admits a user who administers at least one community; a failed check counts as a refusal. */
export const communityAdminGuard: CanActivateFn = () => {
  const router = inject(Router);
  if (!inject(AuthService).isAuthenticated()) return router.createUrlTree(['/login']);
  const refuse = router.createUrlTree(['/app']);
  return inject(ApiService)
    .getMyCommunities()
    .pipe(
      map((answer) =>
        answer.success && (answer.communities ?? []).some((community) => (community.userRole ?? 0) >= ADMIN_ROLE)
          ? true
          : refuse,
      ),
      catchError(() => of(refuse)),
    );
};
