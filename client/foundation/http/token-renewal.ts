import { HttpErrorResponse } from '@angular/common/http';
import { Injectable, inject } from '@angular/core';
import { AsyncSubject, Observable, catchError, map, of } from 'rxjs';
import { SessionApi } from '../../api/session-api';
import { AuthResponse } from '../../api/records/account';
import { AuthService } from '../session/auth-service';

// Only these answers to a renewal mean that the refresh token itself is bad. A dropped
// connection or a service outage says nothing about it.
const REFUSING_STATUSES = new Set([400, 401, 403]);

/** How a renewal ended. */
export type RenewalOutcome =
  /** A new pair is stored; `token` is the new access token. */
  | { readonly kind: 'renewed'; readonly token: string }
  /** The service refused the refresh token, or none was stored; `error` is the refusing answer's error, if any. */
  | { readonly kind: 'refused'; readonly error?: unknown }
  /** The renewal could not be made (no connection, outage); nothing is known about the token. */
  | { readonly kind: 'failed'; readonly error: unknown }
  /** The session signed out or was replaced while the renewal was out; its answer was dropped. */
  | { readonly kind: 'session-ended' };

/** What the service answered to a renewal, or how the request failed. */
type Answer = { readonly answer: AuthResponse } | { readonly error: unknown };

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
  private readonly auth = inject(AuthService);
  private readonly api = inject(SessionApi);
  private flight: Observable<RenewalOutcome> | null = null;

  /** A renewal is in flight. */
  get inFlight(): boolean {
    return this.flight !== null;
  }

  /**
   * The outcome of the renewal in flight, or of a new one with the stored refresh token when
   * none is. It emits once and completes; on success the new pair is stored first.
   */
  renew(): Observable<RenewalOutcome> {
    if (this.flight) return this.flight;
    const refreshToken = this.auth.getRefreshToken();
    if (!refreshToken) return of({ kind: 'refused' });

    const outcome = new AsyncSubject<RenewalOutcome>();
    const flight = outcome.asObservable();
    this.flight = flight;
    // Subscribed here, not by the callers: a caller that goes away (a guard abandoned by a
    // navigation, a closed page) must not cancel the renewal. A cancelled one would leave the
    // flight open for ever, and would lose the new pair if the service had already rotated it.
    // The renewal goes through the interceptor as a public authentication call, so it carries
    // no bearer token and its own 401 is not handled again.
    this.api
      .refreshToken({ refreshToken })
      .pipe(
        map((answer): Answer => ({ answer })),
        catchError((error: unknown) => of<Answer>({ error })),
      )
      .subscribe((answer) => {
        this.flight = null;
        outcome.next(this.settle(refreshToken, answer));
        outcome.complete();
      });
    return flight;
  }

  private settle(spent: string, result: Answer): RenewalOutcome {
    // A sign-out or a new sign-in meanwhile owns the store now: the answer belongs to no session,
    // and a refusal must not end the new one.
    if (this.auth.getRefreshToken() !== spent) return { kind: 'session-ended' };
    if ('error' in result) {
      const { error } = result;
      const refused = error instanceof HttpErrorResponse && REFUSING_STATUSES.has(error.status);
      return refused ? { kind: 'refused', error } : { kind: 'failed', error };
    }
    if (!renewed(result.answer)) return { kind: 'refused' };
    this.auth.updateTokens(result.answer.token, result.answer.refreshToken);
    return { kind: 'renewed', token: result.answer.token };
  }
}
