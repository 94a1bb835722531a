import { MemberSubscription } from '../../api/records/commerce';

/**
 * The subscription a member holds in a community and may move to another plan: active and
 * renewing. One that is set to end, past due or over is left to the memberships page, where
 * it can be reactivated or settled first.
 */
export function changeableSubscription(
  subscriptions: readonly MemberSubscription[],
  communityId: string,
): MemberSubscription | null {
  return (
    subscriptions.find(
      (held) => held.communityId === communityId && held.status === 'Active' && !held.cancelAtPeriodEnd,
    ) ?? null
  );
}
