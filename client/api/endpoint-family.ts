import { inject } from '@angular/core';
import { ApiClient } from './api-client';

/** Anything that can be extended by an endpoint family; mixins need the `any[]` constructor. */
export type FamilyBase<T = object> = abstract new (...args: any[]) => T;

/**
 * The root of `ApiService`. The endpoints live in one family per resource, each a mixin over
 * this root, so that the service stays the single entry point without one very long file.
 */
export abstract class EndpointFamily {
  /** Sends the requests. */
  protected readonly client = inject(ApiClient);
}
