import { createdLabel, memberStatistic } from './home-facts';

describe('createdLabel', () => {
  const NOW = new Date(2025, 8, 15, 12);

  it.each<[string, string | null]>([
    [new Date(2025, 3, 15, 12).toISOString(), null],
    [new Date(2025, 2, 16, 12).toISOString(), null],
    [new Date(2025, 2, 15, 12).toISOString(), 'March 2025'],
    [new Date(2023, 11, 1).toISOString(), 'December 2023'],
    ['', null],
    ['not a date', null],
  ])('created %j shows %j', (createdAt, label) => {
    expect(createdLabel(createdAt, NOW)).toBe(label);
  });
});

describe('memberStatistic', () => {
  it.each([
    [0, true, 'Rising Star'],
    [24, true, 'Rising Star'],
    [25, false, '25'],
    [1500, false, '1.5K'],
  ])('%d members', (count, risingStar, value) => {
    expect(memberStatistic(count)).toEqual({ risingStar, value });
  });
});
