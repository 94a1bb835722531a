import { EnvironmentProviders, inject, makeEnvironmentProviders } from '@angular/core';
import { API_BASE_URL, API_SESSION, ApiSession } from '../../api/api-environment';
import { AuthService } from '../session/auth-service';
import { settings } from '../settings/settings';

/**
 * Gives the API layer the build's address and the session. The API layer never reaches into
 * the foundation itself, so that the foundation can use it without a cycle.
 */
export function provideApi(): EnvironmentProviders {
  return makeEnvironmentProviders([
    { provide: API_BASE_URL, useValue: settings.apiUrl },
    { provide: API_SESSION, useFactory: (): ApiSession => inject(AuthService) },
  ]);
}
