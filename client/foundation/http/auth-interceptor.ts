import { HttpErrorResponse, HttpEvent, HttpHandlerFn, HttpInterceptorFn, HttpRequest } from '@angular/common/http';
import { inject } from '@angular/core';
import { Router } from '@angular/router';
import { Observable, catchError, filter, finalize, from, switchMap, take, throwError } from 'rxjs';
import { AuthService } from '../session/auth-service';
import { ApiService } from '../../api/api-service';
import { AuthResponse } from '../session/user';
import { isSafeReturnUrl } from '../navigation/safe-addresses';
import { SKIP_AUTH } from './skip-auth';
import { classifyRequest } from './request-class';
import { TokenRenewalState } from './token-renewal-state';

// Only these answers to a renewal mean that the refresh token itself is bad. A dropped
// connection or a service outage says nothing about it, so those keep the session.
const REFUSING_STATUSES = new Set([400, 401, 403]);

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

  const renewal = new Renewal(auth, inject(ApiService), inject(Router), inject(TokenRenewalState), next);
  return next(outgoing).pipe(
    catchError((error: unknown) =>
      error instanceof HttpErrorResponse && error.status === 401 ? renewal.handle(request, error) : throwError(() => error),
    ),
  );
};

function withBearer(request: HttpRequest<unknown>, token: string): HttpRequest<unknown> {
  return request.clone({ setHeaders: { Authorization: `Bearer ${token}` } });
}

function renewed(answer: AuthResponse): answer is AuthResponse & { token: string; refreshToken: string } {
  return answer.success === true && !!answer.token && !!answer.refreshToken;
}

/** The 401 handling of one request; the shared state makes it single-flight across requests. */
class Renewal {
  constructor(
    private readonly auth: AuthService,
    private readonly api: ApiService,
    private readonly router: Router,
    private readonly state: TokenRenewalState,
    private readonly next: HttpHandlerFn,
  ) {}

  handle(request: HttpRequest<unknown>, failure: HttpErrorResponse): Observable<HttpEvent<unknown>> {
    if (this.state.renewing) return this.waitForRenewal(request, failure);

    this.state.renewing = true;
    this.state.channel.next(null);
    const refreshToken = this.auth.getRefreshToken();
    if (!refreshToken) {
      this.state.renewing = false;
      this.state.channel.next('');
      return this.endSessionThenFail(failure);
    }

    // The renewal goes through the interceptor as a public authentication call, so it carries
    // no bearer token and its own 401 is not handled again.
    return this.api.refreshToken({ refreshToken }).pipe(
      finalize(() => this.state.channel.next(null)),
      catchError((error: unknown) => {
        this.state.renewing = false;
        this.state.channel.next('');
        const refused = error instanceof HttpErrorResponse && REFUSING_STATUSES.has(error.status);
        return refused ? this.endSessionThenFail(error) : throwError(() => error);
      }),
      switchMap((answer: AuthResponse) => {
        this.state.renewing = false;
        if (!renewed(answer)) {
          this.state.channel.next('');
          return this.endSessionThenFail(failure);
        }
        this.auth.updateTokens(answer.token, answer.refreshToken);
        this.state.channel.next(answer.token);
        return this.next(withBearer(request, answer.token));
      }),
    );
  }

  private waitForRenewal(request: HttpRequest<unknown>, failure: HttpErrorResponse): Observable<HttpEvent<unknown>> {
    return this.state.channel.pipe(
      filter((value): value is string => value !== null),
      take(1),
      switchMap((token) => (token === '' ? throwError(() => failure) : this.next(withBearer(request, token)))),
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
