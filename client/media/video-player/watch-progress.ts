import { Observable } from 'rxjs';

/** How often the position is reported while the video page is open. */
export const PROGRESS_REPORT_MS = 10_000;

type Report = (seconds: number, duration: number) => Observable<unknown>;

/**
 * Reports how far the viewer watched. It starts at the player's first time update with a known
 * duration and then reports every ten seconds while both are known; failures are not the viewer's
 * concern and are dropped.
 */
export class WatchProgress {
  private timer: ReturnType<typeof setInterval> | null = null;

  start(player: HTMLMediaElement, report: Report): void {
    if (this.timer !== null || !Number.isFinite(player.duration) || player.duration <= 0) return;
    this.timer = setInterval(() => {
      const [seconds, duration] = [player.currentTime, player.duration];
      if (!Number.isFinite(seconds) || !Number.isFinite(duration) || duration <= 0) return;
      report(seconds, duration).subscribe({ error: () => undefined });
    }, PROGRESS_REPORT_MS);
  }

  stop(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }
}
