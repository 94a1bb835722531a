import { Injectable, inject } from '@angular/core';
import { PreloadingStrategy, Route, Router } from '@angular/router';
import { Observable, of } from 'rxjs';

/** Pages from which the next step is almost always the signed-in shell. */
const SIGN_IN_PAGES = ['/login', '/register'];

/**
 * Loads the signed-in shell's code while the user types on a sign-in page, so that pressing the
 * button costs only the requests. Nothing else is fetched ahead, and no other page pays for it.
 */
@Injectable({ providedIn: 'root' })
export class ShellPreloading implements PreloadingStrategy {
  private readonly router = inject(Router);

  preload(route: Route, load: () => Observable<unknown>): Observable<unknown> {
    const onSignInPage = SIGN_IN_PAGES.some((page) => this.router.url.split('?', 1)[0] === page);
    return route.data?.['preloadFromSignIn'] === true && onSignInPage ? load() : of(null);
  }
}
