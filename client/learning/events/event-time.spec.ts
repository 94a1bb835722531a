import {
  cardDateLine,
  countdown,
  detailDate,
  fullDateLine,
  listStatus,
  pageStatus,
  recurrenceDetail,
  recurrenceLabel,
  wallClock,
} from './event-time';

const MINUTE = 60 * 1000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;
// 14:00 in New York, so 20 hours on is 10:00 of the next day.
const NOW = new Date('2025-03-05T19:00:00Z');
const ZONE = 'America/New_York';

describe('event status labels', () => {
  it.each<[string, number, string, string]>([
    ['a start a minute ago', -MINUTE, 'Past', 'Past Event'],
    ['45 minutes away', 45 * MINUTE, 'Starting Soon', 'Starting Soon'],
    ['exactly an hour away', HOUR, 'Starting Soon', 'Starting Soon'],
    ['later the same evening', 5 * HOUR, 'Today', 'Today'],
    ['20 hours away on the next calendar day', 20 * HOUR, 'Tomorrow', 'Today'],
    ['30 hours away', 30 * HOUR, 'Tomorrow', 'Tomorrow'],
    ['two calendar days on but under 48 hours', 40 * HOUR, 'This Week', 'Tomorrow'],
    ['seven days away', 7 * DAY, 'This Week', 'This Week'],
    ['eight days away', 8 * DAY, 'Upcoming', 'Upcoming'],
  ])('%s: list %s, page %s', (_case, offset, list, page) => {
    const start = new Date(NOW.getTime() + offset);
    expect(listStatus(start, NOW, ZONE)).toBe(list);
    expect(pageStatus(start, NOW)).toBe(page);
  });

  it('counts calendar days in the viewer’s zone, not in UTC', () => {
    // 23:30 in New York is already the next day in UTC.
    const now = new Date('2025-03-06T04:30:00Z');
    const start = new Date('2025-03-06T06:00:00Z');
    expect(listStatus(start, now, ZONE)).toBe('Tomorrow');
    expect(listStatus(start, now, 'UTC')).toBe('Today');
  });
});

describe('countdown', () => {
  it.each<[string, number, string | null]>([
    ['passed', -1, null],
    ['starting now', 0, 'in 0 minutes'],
    ['one minute', MINUTE + 59 * 1000, 'in 1 minute'],
    ['just under an hour', HOUR - 1, 'in 59 minutes'],
    ['one hour', HOUR, 'in 1 hour'],
    ['just under a day', DAY - 1, 'in 23 hours'],
    ['one whole day and some', DAY + 23 * HOUR, 'in 1 day'],
    ['29 days', 29 * DAY, 'in 29 days'],
    ['30 days', 30 * DAY, 'in 1 month'],
    ['89 days', 89 * DAY, 'in 2 months'],
  ])('%s', (_case, offset, expected) => {
    expect(countdown(new Date(NOW.getTime() + offset), NOW)).toBe(expected);
  });
});

describe('event date lines', () => {
  it.each<[string, string, string, string, string]>([
    [
      'an evening in New York, the next day in UTC',
      '2025-03-06T00:00:00Z',
      'Wed, Mar 5, 2025 at 7:00 PM',
      'Wednesday, March 5, 2025 at 7:00 PM',
      'Wednesday, MAR 5, 2025',
    ],
    [
      'midnight',
      '2025-01-01T05:00:00Z',
      'Wed, Jan 1, 2025 at 12:00 AM',
      'Wednesday, January 1, 2025 at 12:00 AM',
      'Wednesday, JAN 1, 2025',
    ],
    [
      'noon with minutes',
      '2024-12-31T17:05:00Z',
      'Tue, Dec 31, 2024 at 12:05 PM',
      'Tuesday, December 31, 2024 at 12:05 PM',
      'Tuesday, DEC 31, 2024',
    ],
  ])('%s', (_case, iso, card, full, detail) => {
    const clock = wallClock(new Date(iso), ZONE);
    expect([cardDateLine(clock), fullDateLine(clock), detailDate(clock)]).toEqual([card, full, detail]);
  });
});

describe('recurrence display', () => {
  it.each<[number | null, number | null, string | null, ReturnType<typeof recurrenceDetail>]>([
    [0, 1, null, null],
    [null, null, null, null],
    [1, 30, 'Daily', { repeats: 'Repeats daily', series: '30 events in series' }],
    [2, 12, 'Weekly', { repeats: 'Repeats weekly', series: '12 events in series' }],
    [3, null, 'Monthly', { repeats: 'Repeats monthly', series: null }],
    [4, 0, 'Yearly', { repeats: 'Repeats yearly', series: null }],
    // A kind added by a later service is shown as no repetition rather than as a wrong one.
    [7, 3, null, null],
  ])('type %s with %s in the series', (type, count, label, detail) => {
    expect(recurrenceLabel(type)).toBe(label);
    expect(recurrenceDetail(type, count)).toEqual(detail);
  });
});
