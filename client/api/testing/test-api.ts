import { EnvironmentProviders, makeEnvironmentProviders } from '@angular/core';
import { API_BASE_URL, API_SESSION, ApiSession } from '../api-environment';

/** The API base address of tests that run the API layer on its own. */
export const TEST_API_URL = 'http://api.test/api';

/** A session whose refresh token the test sets. */
export class TestSession implements ApiSession {
  refreshToken: string | null = null;

  getRefreshToken(): string | null {
    return this.refreshToken;
  }
}

/** Gives the API layer the test address and a session. */
export function provideTestApi(session: ApiSession = new TestSession()): EnvironmentProviders {
  return makeEnvironmentProviders([
    { provide: API_BASE_URL, useValue: TEST_API_URL },
    { provide: API_SESSION, useValue: session },
  ]);
}
