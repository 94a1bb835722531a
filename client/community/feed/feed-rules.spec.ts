import { feedAge } from '../posts/post-dates';
import { engagementBadges, preview } from './feed-rules';

describe('feed card rules', () => {
  it.each<[string, string, string, boolean]>([
    ['exactly 300 characters', 'a'.repeat(300), 'a'.repeat(300), false],
    ['301 characters', 'a'.repeat(301), `${'a'.repeat(300)}…`, true],
    ['301 with spaces at the cut', `${'a'.repeat(297)}   b`, `${'a'.repeat(297)}…`, true],
    ['nothing', '', '', false],
  ])('cuts %s', (_case, text, shown, cut) => {
    expect(preview(text)).toEqual({ text: shown, cut });
  });

  it('writes a reaction count only from 2 on, and draws unknown keys as likes', () => {
    const badges = engagementBadges([
      { emoji: 'Heart', count: 1 },
      { emoji: 'Wow', count: 12 },
      { emoji: 'Party', count: 3 },
    ]);
    expect(badges.map(({ icon, count }) => [icon, count])).toEqual([
      ['❤️', ''],
      ['😮', '12'],
      ['👍', '3'],
    ]);
  });

  const now = new Date(2026, 5, 20, 9, 0);
  it.each<[string, Date, string]>([
    ['later today', new Date(2026, 5, 20, 23, 0), 'Today'],
    ['a later day', new Date(2026, 5, 22), 'Today'],
    ['late yesterday', new Date(2026, 5, 19, 23, 59), 'Yesterday'],
    ['6 days ago', new Date(2026, 5, 14), '6d ago'],
    ['7 days ago', new Date(2026, 5, 13), '1w ago'],
    ['13 days ago', new Date(2026, 5, 7), '1w ago'],
    ['29 days ago', new Date(2026, 4, 22), '4w ago'],
    ['30 days ago', new Date(2026, 4, 21), 'May 21'],
    ['another year', new Date(2025, 2, 5), 'Mar 5, 2025'],
  ])('dates a card written %s', (_case, date, shown) => {
    expect(feedAge(date.toISOString(), now)).toBe(shown);
  });
});
