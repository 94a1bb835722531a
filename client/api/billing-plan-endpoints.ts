import { Observable } from 'rxjs';
import { apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import { BillingPlansResult } from './records/billing-plan';
import {
  BillingPlanWriteRequest,
  ContentAccessSettings,
  PlanContentRequest,
  PlanContentResult,
} from './records/commerce';

function plansPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/billing-plans`;
}

// Plan ids are encoded rather than required to be GUIDs: the demo world names its plans.
function planPath(communityId: string, planId: string): string {
  return `${plansPath(communityId)}${apiPath`/${planId}`}`;
}

function accessPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/content-access`;
}

/** A community's billing plans and what each of them unlocks. */
export function BillingPlanEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class BillingPlanFamily extends Base {
    /** Every plan of the community, free ones included. */
    getBillingPlans(communityId: string): Observable<BillingPlansResult> {
      return this.client.get(() => plansPath(communityId));
    }

    /** Creates a plan. */
    createBillingPlan(communityId: string, body: BillingPlanWriteRequest): Observable<ApiResult> {
      return this.client.post(() => plansPath(communityId), body);
    }

    /** Saves a plan. */
    updateBillingPlan(communityId: string, planId: string, body: BillingPlanWriteRequest): Observable<ApiResult> {
      return this.client.put(() => planPath(communityId, planId), body);
    }

    /** Deletes a plan. */
    deleteBillingPlan(communityId: string, planId: string): Observable<ApiResult> {
      return this.client.delete(() => planPath(communityId, planId));
    }

    /** Puts the plans in the order of the ids. */
    reorderBillingPlans(communityId: string, planIds: readonly string[]): Observable<ApiResult> {
      return this.client.put(() => `${plansPath(communityId)}/reorder`, { planIds });
    }

    /** Who may open one piece of content. */
    getContentAccess(communityId: string, contentType: string, contentId: string): Observable<ApiResult> {
      return this.client.get(() => `${accessPath(communityId)}${apiPath`/${contentType}/${contentId}`}`);
    }

    /** Sets who may open one piece of content. */
    setContentAccess(
      communityId: string,
      contentType: string,
      contentId: string,
      body: ContentAccessSettings,
    ): Observable<ApiResult> {
      return this.client.put(() => `${accessPath(communityId)}${apiPath`/${contentType}/${contentId}`}`, body);
    }

    /** What a plan unlocks. */
    getPlanContent(communityId: string, planId: string): Observable<PlanContentResult> {
      return this.client.get(() => `${accessPath(communityId)}${apiPath`/plans/${planId}/content`}`);
    }

    /** Sets what a plan unlocks; all five lists are sent, empty ones too. */
    setPlanContent(communityId: string, planId: string, body: PlanContentRequest): Observable<ApiResult> {
      return this.client.put(() => `${accessPath(communityId)}${apiPath`/plans/${planId}/content`}`, {
        postIds: body.postIds,
        courseIds: body.courseIds,
        fileFolderIds: body.fileFolderIds,
        chatRoomIds: body.chatRoomIds,
        eventIds: body.eventIds,
      });
    }
  }
  return BillingPlanFamily;
}
