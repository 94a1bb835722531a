import { Observable } from 'rxjs';
import { apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import {
  AffiliateOverviewResult,
  AffiliatePayoutsResult,
  AffiliateSettings,
  AffiliateSettingsResult,
  AffiliateStatsResult,
  AffiliatesResult,
  CommissionsResult,
  PayoutDecision,
  ReferralLinkResult,
} from './records/commerce';

function affiliatePath(communityId: string, rest: string): string {
  return `${apiPath`/affiliate/${id(communityId, 'communityId')}`}/${rest}`;
}

/** A community's referral programme: the administrators' side and each member's own. */
export function AffiliateEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class AffiliateFamily extends Base {
    /** The programme's settings. */
    getAffiliateSettings(communityId: string): Observable<AffiliateSettingsResult> {
      return this.client.get(() => affiliatePath(communityId, 'settings'));
    }

    /** Saves the programme's settings. */
    updateAffiliateSettings(communityId: string, body: AffiliateSettings): Observable<ApiResult> {
      return this.client.put(() => affiliatePath(communityId, 'settings'), body);
    }

    /** The programme's totals. */
    getAffiliateOverview(communityId: string): Observable<AffiliateOverviewResult> {
      return this.client.get(() => affiliatePath(communityId, 'overview'));
    }

    /** The members taking part. */
    getAffiliates(communityId: string): Observable<AffiliatesResult> {
      return this.client.get(() => affiliatePath(communityId, 'affiliates'));
    }

    /** The payouts members asked for. */
    getAffiliatePayouts(communityId: string): Observable<AffiliatePayoutsResult> {
      return this.client.get(() => affiliatePath(communityId, 'payouts'));
    }

    /** Approves or rejects a payout; blank notes are left out. */
    processAffiliatePayout(communityId: string, payoutId: string, body: PayoutDecision): Observable<ApiResult> {
      return this.client.post(
        () => `${affiliatePath(communityId, 'payouts')}${apiPath`/${id(payoutId, 'payoutId')}/process`}`,
        body.notes?.trim() ? { approve: body.approve, notes: body.notes } : { approve: body.approve },
      );
    }

    /** The signed-in member's link to share. */
    getMyReferralLink(communityId: string): Observable<ReferralLinkResult> {
      return this.client.get(() => affiliatePath(communityId, 'my-link'));
    }

    /** The signed-in member's referral figures. */
    getMyAffiliateStats(communityId: string): Observable<AffiliateStatsResult> {
      return this.client.get(() => affiliatePath(communityId, 'my-stats'));
    }

    /** The signed-in member's commissions. */
    getMyCommissions(communityId: string): Observable<CommissionsResult> {
      return this.client.get(() => affiliatePath(communityId, 'my-commissions'));
    }

    /** Asks for a payout of the amount, in dollars. */
    requestAffiliatePayout(communityId: string, amount: number): Observable<ApiResult> {
      return this.client.post(() => affiliatePath(communityId, 'request-payout'), { amount });
    }
  }
  return AffiliateFamily;
}
