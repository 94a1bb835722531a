import { Injectable, inject } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiClient } from './api-client';
import { apiPath, id } from './api-path';
import { ApiResult } from './records/api-result';
import { FollowStatusResult } from './records/public-profile';

/** Following other users. */
@Injectable({ providedIn: 'root' })
export class FollowService {
  private readonly api = inject(ApiClient);

  /** Follows a user. */
  follow(userId: string): Observable<ApiResult> {
    return this.api.post(() => apiPath`/follows/${id(userId, 'userId')}`, {});
  }

  /** Stops following a user. */
  unfollow(userId: string): Observable<ApiResult> {
    return this.api.delete(() => apiPath`/follows/${id(userId, 'userId')}`);
  }

  /** Whether the user follows someone. */
  getFollowStatus(userId: string): Observable<FollowStatusResult> {
    return this.api.get(() => apiPath`/follows/${id(userId, 'userId')}/status`);
  }
}
