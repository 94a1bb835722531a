import { Injector } from '@angular/core';
import type { ApiService } from './api-service';

/**
 * `ApiService` fetched on first use. Code that the first page loads (the theme, the custom-domain
 * check, route guards) calls the service only now and then; importing it statically would put
 * every endpoint into the first page's script.
 */
export async function lazyApi(injector: Injector): Promise<ApiService> {
  const { ApiService } = await import('./api-service');
  return injector.get(ApiService);
}
