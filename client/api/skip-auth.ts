import { HttpContext, HttpContextToken } from '@angular/common/http';

/** Marks a request that must work for visitors: no bearer token, and its 401 never ends a session. */
export const SKIP_AUTH = new HttpContextToken<boolean>(() => false);

/** A request context carrying the skip-auth flag. */
export function skipAuthContext(): HttpContext {
  return new HttpContext().set(SKIP_AUTH, true);
}
