import { HttpErrorResponse } from '@angular/common/http';
import { Injectable, inject } from '@angular/core';
import { Observable, catchError, filter, finalize, map, of, take } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { AuthService } from '../session/auth-service';
import { AuthResponse } from '../session/user';
import { TokenRenewalState } from './token-renewal-state';

// Only these answers to a renewal mean that the refresh token itself is bad. A dropped
// connection or a service outage says nothing about it.
const REFUSING_STATUSES = new Set([400, 401, 403]);

/** How a renewal ended. */
export type RenewalOutcome =
  /** A new pair is stored; `token` is the new access token. */
  | { readonly kind: 'renewed'; readonly token: string }
  /** The service refused the refresh token; `error` is the refusing answer's error, if any. */
  | { readonly kind: 'refused'; readonly error?: unknown }
  /** The renewal could not be made (no connection, outage); nothing is known about the token. */
  | { readonly kind: 'failed'; readonly error: unknown };

function renewed(answer: AuthResponse): answer is AuthResponse & { token: string; refreshToken: string } {
  return answer.success === true && !!answer.token && !!answer.refreshToken;
}

/**
 * The one token renewal in flight for the whole client. The HTTP pipeline and the hub's quiet
 * refresh both go through it, because the service rotates refresh tokens: spending the same
 * one twice counts as theft and ends the session.
 */
@Injectable({ providedIn: 'root' })
export class TokenRenewal {
  private readonly state = inject(TokenRenewalState);
  private readonly auth = inject(AuthService);
  private readonly api = inject(ApiService);

  /** A renewal is in flight. */
  get inFlight(): boolean {
    return this.state.renewing;
  }

  /**
   * Starts a renewal with this refresh token; only when none is in flight. On success the new
   * pair is stored and published before the outcome is emitted.
   */
  start(refreshToken: string): Observable<RenewalOutcome> {
    this.state.renewing = true;
    this.state.channel.next(null);
    // The renewal goes through the interceptor as a public authentication call, so it carries
    // no bearer token and its own 401 is not handled again.
    return this.api.refreshToken({ refreshToken }).pipe(
      finalize(() => this.state.channel.next(null)),
      map((answer): RenewalOutcome => {
        this.state.renewing = false;
        if (!renewed(answer)) {
          this.state.channel.next('');
          return { kind: 'refused' };
        }
        this.auth.updateTokens(answer.token, answer.refreshToken);
        this.state.channel.next(answer.token);
        return { kind: 'renewed', token: answer.token };
      }),
      catchError((error: unknown) => {
        this.state.renewing = false;
        this.state.channel.next('');
        const refused = error instanceof HttpErrorResponse && REFUSING_STATUSES.has(error.status);
        return of<RenewalOutcome>(refused ? { kind: 'refused', error } : { kind: 'failed', error });
      }),
    );
  }

  /** Records that a renewal was impossible for lack of a refresh token. */
  markImpossible(): void {
    this.state.renewing = false;
    this.state.channel.next('');
  }

  /** The result of the renewal in flight: the new access token, or the empty string on failure. */
  current(): Observable<string> {
    return this.state.channel.pipe(
      filter((value): value is string => value !== null),
      take(1),
    );
  }
}
