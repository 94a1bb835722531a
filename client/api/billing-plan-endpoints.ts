import { Observable } from 'rxjs';
import { apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { BillingPlansResult } from './records/billing-plan';

/** A community's billing plans. */
export function BillingPlanEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class BillingPlanFamily extends Base {
    /** Every plan of the community, free ones included. */
    getBillingPlans(communityId: string): Observable<BillingPlansResult> {
      return this.client.get(() => apiPath`/community/${id(communityId, 'communityId')}/billing-plans`);
    }
  }
  return BillingPlanFamily;
}
