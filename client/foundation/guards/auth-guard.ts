import { inject } from '@angular/core';
import { CanActivateFn, Router } from '@angular/router';
import { AuthService } from '../session/auth-service';
import { isSafeReturnUrl } from '../navigation/safe-addresses';

/** Admits a signed-in user; sends anyone else to sign in, keeping a safe target to return to. */
export const authGuard: CanActivateFn = (_route, state) => {
  if (inject(AuthService).isAuthenticated()) return true;
  const router = inject(Router);
  return isSafeReturnUrl(state.url)
    ? router.createUrlTree(['/login'], { queryParams: { returnUrl: state.url } })
    : router.createUrlTree(['/']);
};
