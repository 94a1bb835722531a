import { Injectable, inject } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiClient } from './api-client';
import { apiPath, id } from './api-path';
import { PublicProfileResult } from './records/public-profile';

/** Users' public profiles. */
@Injectable({ providedIn: 'root' })
export class PublicProfileService {
  private readonly api = inject(ApiClient);

  /** The profile of a user name. */
  getProfile(username: string): Observable<PublicProfileResult> {
    return this.api.get(() => apiPath`/public/profiles/${username}`);
  }

  /** The profile of a user id. */
  getProfileById(userId: string): Observable<PublicProfileResult> {
    return this.api.get(() => apiPath`/public/profiles/by-id/${id(userId, 'userId')}`);
  }
}
