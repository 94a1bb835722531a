import { commissionTone, linkRefusal, payoutAmountValid } from './affiliate-rules';

describe('affiliate rules', () => {
  it.each([
    ['pending', 'warning'],
    ['Available', 'accent'],
    ['approved', 'success'],
    ['Paid', 'success'],
    ['paid', 'success'],
    ['REJECTED', 'danger'],
    ['voided', 'danger'],
    ['on hold', 'neutral'],
    [null, 'neutral'],
  ])('status %j gets the %s badge', (status, tone) => {
    expect(commissionTone(status)).toBe(tone);
  });

  it.each([
    [{ success: false, message: 'Affiliate program is not enabled for this community' }, 'not-available'],
    [{ success: false, message: 'Community not found' }, 'Community not found'],
    [{ success: false }, 'Failed to load referral link'],
  ])('reads the refusal %j as %s', (answer, shown) => {
    expect(linkRefusal(answer)).toBe(shown);
  });

  it.each([
    [25, 25, true],
    [0.01, 25, true],
    [0.1 + 0.2, 0.3, true],
    [25.01, 25, false],
    [0, 25, false],
    [0.001, 25, false],
    [-5, 25, false],
    [null, 25, false],
    [Number.NaN, 25, false],
  ])('%s of %s available may be sent: %s', (amount, available, valid) => {
    expect(payoutAmountValid(amount, available)).toBe(valid);
  });
});
