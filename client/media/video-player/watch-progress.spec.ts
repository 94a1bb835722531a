import { of, throwError } from 'rxjs';
import { PROGRESS_REPORT_MS, WatchProgress } from './watch-progress';

describe('WatchProgress', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('starts with a known length, reports every ten seconds and stops', () => {
    const player = { currentTime: 0, duration: Number.NaN } as HTMLMediaElement;
    const report = vi.fn(() => of({}));
    const progress = new WatchProgress();
    progress.start(player, report);
    vi.advanceTimersByTime(PROGRESS_REPORT_MS);
    expect(report).not.toHaveBeenCalled();

    Object.assign(player, { duration: 300, currentTime: 12.5 });
    progress.start(player, report);
    progress.start(player, report);
    vi.advanceTimersByTime(PROGRESS_REPORT_MS - 1);
    expect(report).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(report.mock.calls).toEqual([[12.5, 300]]);
    progress.stop();
    vi.advanceTimersByTime(PROGRESS_REPORT_MS * 3);
    expect(report).toHaveBeenCalledTimes(1);
  });

  it('drops failed reports and keeps reporting', () => {
    const player = { currentTime: 5, duration: 60 } as HTMLMediaElement;
    const report = vi.fn(() => throwError(() => new Error('offline')));
    const progress = new WatchProgress();
    progress.start(player, report);
    vi.advanceTimersByTime(PROGRESS_REPORT_MS * 2);
    expect(report).toHaveBeenCalledTimes(2);
    progress.stop();
  });
});
