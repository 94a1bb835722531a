import { inject } from '@angular/core';
import { CanActivateFn, Router } from '@angular/router';
import { AuthService } from '../session/auth-service';

/** Admits only the platform operator. */
export const masterAdminGuard: CanActivateFn = () => {
  const auth = inject(AuthService);
  return auth.isAuthenticated() && auth.isMasterAdmin() ? true : inject(Router).createUrlTree(['/app']);
};
