import { Observable, catchError, map, of } from 'rxjs';
import { isGuid } from '../../../api/api-path';
import { ApiService } from '../../../api/api-service';

/**
 * The name of the community a course page's address names. A certificate is presented by the
 * community whose course it is, whichever page it is made on; null when the name cannot be had,
 * and the certificate then names the product's community instead.
 */
export function routeCommunityName(api: ApiService, communityId: string): Observable<string | null> {
  if (!isGuid(communityId)) return of(null);
  return api.getCommunity(communityId).pipe(
    map((answer) => (answer.success && answer.community?.name?.trim()) || null),
    catchError(() => of(null)),
  );
}
