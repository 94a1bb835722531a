import { inject } from '@angular/core';
import { CanActivateFn, Router } from '@angular/router';
import { AuthService } from '../session/auth-service';
import { StorageService } from '../storage/storage-service';
import { PLATFORM } from '../platform/platform-token';

/**
 * Keeps signed-in users out of the sign-in pages. On "/" it also decides the visitor's first
 * page: the desktop host and the mobile shell have no public site, so they go to sign-in.
 */
export const guestGuard: CanActivateFn = (_route, state) => {
  const router = inject(Router);
  if (inject(AuthService).isAuthenticated()) return router.createUrlTree(['/app']);
  if (state.url !== '/') return true;
  const platform = inject(PLATFORM);
  if (platform === 'desktop') return router.createUrlTree(['/login']);
  if (platform === 'mobile') {
    const onboarded = inject(StorageService).get('onboarding_completed') !== null;
    return router.createUrlTree([onboarded ? '/login' : '/onboarding']);
  }
  return true;
};
