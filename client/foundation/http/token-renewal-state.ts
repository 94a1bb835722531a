import { Injectable } from '@angular/core';
import { BehaviorSubject } from 'rxjs';

/**
 * The only shared mutable HTTP state of the run: whether a token renewal is in flight and the
 * channel that hands its outcome to requests waiting for it. On the channel, null means "no
 * result yet", a token means success and the empty string means the renewal failed.
 */
@Injectable({ providedIn: 'root' })
export class TokenRenewalState {
  /** A renewal is in flight. */
  renewing = false;
  /** Outcome of the renewal in flight. */
  readonly channel = new BehaviorSubject<string | null>(null);
}
