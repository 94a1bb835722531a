import { HttpErrorResponse, HttpEvent, HttpHandlerFn, HttpInterceptorFn, HttpRequest } from '@angular/common/http';
import { inject } from '@angular/core';
import { Router } from '@angular/router';
import { Observable, catchError, from, switchMap, throwError } from 'rxjs';
import { AuthService } from '../session/auth-service';
import { isSafeReturnUrl } from '../navigation/safe-addresses';
import { SKIP_AUTH } from '../../api/skip-auth';
import { classifyRequest } from './request-class';
import { TokenRenewal } from './token-renewal';

/**
 * Adds the bearer token to service calls and, when one is refused with 401, renews the token
 * pair once for all concurrent failures and repeats each failed request with the new token.
 */
export const authInterceptor: HttpInterceptorFn = (request, next) => {
  const auth = inject(AuthService);
  const kind = classifyRequest(request.url);
  const skipAuth = request.context.get(SKIP_AUTH);
  const token = auth.getToken();
  const outgoing = token && kind !== 'public-auth' && !skipAuth ? withBearer(request, token) : request;
  if (kind !== 'protected' || skipAuth) return next(outgoing);

  const renewal = new Renewal(auth, inject(Router), inject(TokenRenewal), next);
  return next(outgoing).pipe(
    catchError((error: unknown) =>
      error instanceof HttpErrorResponse && error.status === 401
        ? renewal.handle(request, error)
        : throwError(() => error),
    ),
  );
};

function withBearer(request: HttpRequest<unknown>, token: string): HttpRequest<unknown> {
  return request.clone({ setHeaders: { Authorization: `Bearer ${token}` } });
}

/** The 401 handling of one request; `TokenRenewal` makes it single-flight across requests. */
class Renewal {
  constructor(
    private readonly auth: AuthService,
    private readonly router: Router,
    private readonly renewal: TokenRenewal,
    private readonly next: HttpHandlerFn,
  ) {}

  handle(request: HttpRequest<unknown>, failure: HttpErrorResponse): Observable<HttpEvent<unknown>> {
    // Only the request that starts the renewal ends the session or reports the outage; the
    // others joining it give their callers their own 401.
    const starts = !this.renewal.inFlight;
    return this.renewal.renew().pipe(
      switchMap((outcome) => {
        switch (outcome.kind) {
          case 'renewed':
            return this.next(withBearer(request, outcome.token));
          case 'refused':
            return starts ? this.endSessionThenFail(outcome.error ?? failure) : throwError(() => failure);
          case 'failed':
            return throwError(() => (starts ? outcome.error : failure));
          case 'session-ended':
            return throwError(() => failure);
        }
      }),
    );
  }

  private endSessionThenFail(error: unknown): Observable<never> {
    return from(this.endSession()).pipe(switchMap(() => throwError(() => error)));
  }

  private async endSession(): Promise<void> {
    const address = this.router.url;
    await this.auth.logout();
    const extras = isSafeReturnUrl(address) ? { queryParams: { returnUrl: address } } : {};
    void this.router.navigate(['/login'], extras);
  }
}
