import { CalendarMonth, monthGrid, monthLabel, stepMonth } from './month-grid';

const NOW = new Date('2025-03-15T12:00:00Z');
const at = (iso: string, title = iso) => ({ eventDateUtc: iso, title });

/** The cells that hold an event, as "day: titles". */
function filled(month: CalendarMonth, events: { eventDateUtc: string; title: string }[], zone: string): string[] {
  return monthGrid(month, events, NOW, zone)
    .days.filter((cell) => cell.events.length)
    .map((cell) => `${cell.day}: ${cell.events.map((event) => event.title).join(', ')}`);
}

describe('month grid', () => {
  it.each<[string, CalendarMonth, number, number]>([
    ['March 2025 starts on a Saturday', { year: 2025, month: 2 }, 6, 31],
    ['February 2024 is a leap month', { year: 2024, month: 1 }, 4, 29],
    ['February 2025', { year: 2025, month: 1 }, 6, 28],
    ['September 2024 starts on a Sunday', { year: 2024, month: 8 }, 0, 30],
    ['January 2025', { year: 2025, month: 0 }, 3, 31],
  ])('%s', (_case, month, blanks, length) => {
    const grid = monthGrid(month, [], NOW, 'UTC');
    expect(grid.blanks).toBe(blanks);
    expect(grid.days.map((cell) => cell.day)).toEqual(Array.from({ length }, (_, index) => index + 1));
  });

  it.each<[string, string, string, CalendarMonth, string[]]>([
    [
      'an evening west of UTC falls on the day before',
      '2025-03-01T02:00:00Z',
      'America/New_York',
      { year: 2025, month: 1 },
      ['28: e'],
    ],
    ['…and not into the next month', '2025-03-01T02:00:00Z', 'America/New_York', { year: 2025, month: 2 }, []],
    ['New Year east of UTC is January', '2024-12-31T23:30:00Z', 'Europe/Berlin', { year: 2025, month: 0 }, ['1: e']],
    ['…and not December', '2024-12-31T23:30:00Z', 'Europe/Berlin', { year: 2024, month: 11 }, []],
    [
      'New Year west of UTC is still December',
      '2025-01-01T03:00:00Z',
      'America/Los_Angeles',
      { year: 2024, month: 11 },
      ['31: e'],
    ],
    ['fourteen hours ahead', '2025-02-28T12:00:00Z', 'Pacific/Kiritimati', { year: 2025, month: 2 }, ['1: e']],
    ['the morning clocks go forward', '2025-03-09T07:30:00Z', 'America/New_York', { year: 2025, month: 2 }, ['9: e']],
    ['the same day number of another month stays out', '2025-03-03T12:00:00Z', 'UTC', { year: 2025, month: 3 }, []],
    ['the same day and month of another year stays out', '2024-03-03T12:00:00Z', 'UTC', { year: 2025, month: 2 }, []],
  ])('%s', (_case, iso, zone, month, cells) => {
    expect(filled(month, [at(iso, 'e')], zone)).toEqual(cells);
  });

  it('names two events of a busy day and counts the rest, keeping the given order', () => {
    const day = monthGrid(
      { year: 2025, month: 2 },
      [at('2025-03-20T09:00:00Z', 'a'), at('2025-03-20T10:00:00Z', 'b'), at('2025-03-20T08:00:00Z', 'c')],
      NOW,
      'UTC',
    ).days[19]!;
    expect(day.shown.map((event) => event.title)).toEqual(['a', 'b']);
    expect(day.more).toBe(1);
    expect(day.events.length).toBe(3);
  });

  it('marks today by the viewer’s calendar, which may already be the next month', () => {
    const now = new Date('2025-03-31T20:00:00Z');
    const today = (month: CalendarMonth, zone: string) =>
      monthGrid(month, [], now, zone)
        .days.filter((cell) => cell.today)
        .map((cell) => cell.day);
    expect(today({ year: 2025, month: 2 }, 'UTC')).toEqual([31]);
    expect(today({ year: 2025, month: 2 }, 'Asia/Tokyo')).toEqual([]);
    expect(today({ year: 2025, month: 3 }, 'Asia/Tokyo')).toEqual([1]);
  });

  it.each<[CalendarMonth, -1 | 1, CalendarMonth, string]>([
    [{ year: 2025, month: 0 }, -1, { year: 2024, month: 11 }, 'December 2024'],
    [{ year: 2024, month: 11 }, 1, { year: 2025, month: 0 }, 'January 2025'],
    [{ year: 2025, month: 5 }, 1, { year: 2025, month: 6 }, 'July 2025'],
  ])('steps from %o by %i', (from, step, to, label) => {
    expect(stepMonth(from, step)).toEqual(to);
    expect(monthLabel(to)).toBe(label);
  });
});
