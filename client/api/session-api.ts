import { Injectable } from '@angular/core';
import { EndpointFamily } from './endpoint-family';
import { SessionEndpoints } from './session-endpoints';

/**
 * The session's endpoints on their own. Token renewal runs before any page is open, and going
 * through `ApiService` would put every endpoint of the service into the first page's script.
 */
@Injectable({ providedIn: 'root' })
export class SessionApi extends SessionEndpoints(EndpointFamily) {}
