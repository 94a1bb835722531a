import { messageTime, threadTime } from './inbox-time';

// Local times, so that the cases hold in any time zone.
const at = (day: number, hour: number, minute = 0) => new Date(2025, 0, day, hour, minute).toISOString();
const NOW = new Date(2025, 0, 20, 15, 30); // Monday 20 January 2025, 3:30 PM

describe('inbox times', () => {
  it.each([
    [at(20, 0, 5), '12:05 AM'],
    [at(20, 9, 7), '9:07 AM'],
    [at(20, 12, 0), '12:00 PM'],
    [at(20, 23, 59), '11:59 PM'],
    ['not a time', ''],
  ])('a message sent at %s shows %j', (timestamp, shown) => {
    expect(messageTime(timestamp)).toBe(shown);
  });

  it.each([
    ['earlier today', at(20, 8, 15), '8:15 AM'],
    ['yesterday evening, under 24 hours ago', at(19, 18, 0), '6:00 PM'],
    ['just over a day ago', at(19, 15, 0), 'Yesterday'],
    ['just under two days ago', at(18, 16, 0), 'Yesterday'],
    ['three days ago', at(17, 10, 0), 'Fri'],
    ['six days ago', at(14, 10, 0), 'Tue'],
    ['seven days ago', at(13, 10, 0), 'Jan 13'],
    ['last year', new Date(2024, 11, 3, 9).toISOString(), 'Dec 3'],
    ['a clock ahead of ours', at(20, 16, 0), '4:00 PM'],
    ['no message yet', null, ''],
  ])('a thread last written to %s shows %j', (_case, timestamp, shown) => {
    expect(threadTime(timestamp, NOW)).toBe(shown);
  });
});
