import { HttpErrorResponse } from '@angular/common/http';
import { JOIN_FAILED, joinAnswer, joinFailure, joinStep } from './join-rules';

describe('join rules', () => {
  const member = new Set(['c-in']);

  it.each([
    ['a free join of a new community is sent', 'c-new', 'free', { kind: 'join' }],
    [
      'a paid choice goes to the plans',
      'c-new',
      'paid',
      { kind: 'choose-plan', url: '/app/community/c-new?tab=membership' },
    ],
    ['a member is taken in, free', 'c-in', 'free', { kind: 'open', url: '/app/community/c-in' }],
    ['a member is taken in, paid', 'c-in', 'paid', { kind: 'open', url: '/app/community/c-in' }],
  ] as const)('%s', (_case, id, choice, step) => {
    expect(joinStep(id, member, choice)).toEqual(step);
  });

  it.each([
    ['joined', { success: true, message: 'Welcome to Harbour Runners!' }, { kind: 'joined' }],
    ['already a member', { success: true, message: 'You are already a member of this community.' }, { kind: 'joined' }],
    ['refused with a message', { success: false, message: 'Closed' }, { kind: 'refused', message: 'Closed' }],
    ['refused without one', { success: false, message: '' }, { kind: 'refused', message: JOIN_FAILED }],
  ])('an answer %s', (_case, answer, outcome) => {
    expect(joinAnswer(answer)).toEqual(outcome);
  });

  it.each([
    [
      'the body message',
      { message: 'You have been blocked from this community.' },
      'You have been blocked from this community.',
    ],
    ['the fixed text without a body', null, JOIN_FAILED],
  ])('a failed request shows %s', (_case, body, message) => {
    expect(joinFailure(new HttpErrorResponse({ status: 403, error: body }))).toEqual({ kind: 'refused', message });
  });
});
