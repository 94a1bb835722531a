import { ApiResult } from '../../api/records/api-result';

export const NOT_AVAILABLE = 'not-available';
export const LINK_FAILED = 'Failed to load referral link';
export const PROGRAM_FAILED = 'Failed to load referral program';

/** Why the link did not come: the program is off here, or an error text. */
export function linkRefusal(answer: ApiResult): string {
  if (answer.message?.includes('not enabled')) return NOT_AVAILABLE;
  return answer.message || LINK_FAILED;
}

/** The colour of a commission's status badge; statuses come in any case. */
export type CommissionTone = 'warning' | 'accent' | 'success' | 'danger' | 'neutral';

const TONES: Record<string, CommissionTone> = {
  pending: 'warning',
  available: 'accent',
  approved: 'success',
  paid: 'success',
  rejected: 'danger',
  voided: 'danger',
};

export function commissionTone(status: string | null | undefined): CommissionTone {
  return TONES[(status ?? '').toLowerCase()] ?? 'neutral';
}

/** A payout amount the form may send: a number of cents above 0, at most what is available. */
export function payoutAmountValid(amount: number | null, available: number): boolean {
  return amount !== null && Number.isFinite(amount) && amount >= 0.01 && amount <= available + 1e-9;
}
