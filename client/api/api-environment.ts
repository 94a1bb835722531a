import { InjectionToken } from '@angular/core';

/** The REST API base address, ending in "/api"; the application gives it from its build settings. */
export const API_BASE_URL = new InjectionToken<string>('ApiBaseUrl');

/** What the endpoints read from the signed-in session. */
export interface ApiSession {
  /** The stored refresh token; it names the current session to the session endpoints. */
  getRefreshToken(): string | null;
}

/** The signed-in session as the endpoints see it; the application gives it. */
export const API_SESSION = new InjectionToken<ApiSession>('ApiSession');
