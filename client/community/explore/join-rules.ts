import { ApiResult, errorMessage } from '../../api/records/api-result';

/** Shown when a refused join carries no text of its own. */
export const JOIN_FAILED = 'Failed to join community';

/** What the user asked for: the free membership, or one of the community's paid plans. */
export type JoinChoice = 'free' | 'paid';

/**
 * Where a join leads before anything is sent. Paid membership is bought through checkout and
 * never through the join call, so a paid choice goes to the community's plans; a member is
 * simply taken in.
 */
export type JoinStep =
  | { readonly kind: 'open'; readonly url: string }
  | { readonly kind: 'choose-plan'; readonly url: string }
  | { readonly kind: 'join' };

/** How a sent join ended. */
export type JoinOutcome = { readonly kind: 'joined' } | { readonly kind: 'refused'; readonly message: string };

/** The community's own page. */
export function communityUrl(communityId: string): string {
  return `/app/community/${encodeURIComponent(communityId)}`;
}

/** The community's page on its membership tab, where the plans are offered. */
export function planChoiceUrl(communityId: string): string {
  return `${communityUrl(communityId)}?tab=membership`;
}

/** The first step of joining `communityId` given the user's memberships. */
export function joinStep(communityId: string, memberOf: ReadonlySet<string>, choice: JoinChoice): JoinStep {
  if (memberOf.has(communityId)) return { kind: 'open', url: communityUrl(communityId) };
  if (choice === 'paid') return { kind: 'choose-plan', url: planChoiceUrl(communityId) };
  return { kind: 'join' };
}

/** The outcome of an answer; the service also answers success for one who already was a member. */
export function joinAnswer(answer: ApiResult): JoinOutcome {
  return answer.success ? { kind: 'joined' } : { kind: 'refused', message: answer.message || JOIN_FAILED };
}

/** The outcome of a failed request: the error body's message, else the fixed text. */
export function joinFailure(error: unknown): JoinOutcome {
  return { kind: 'refused', message: errorMessage(error, JOIN_FAILED) };
}
