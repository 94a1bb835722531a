/** How far the rewind and forward buttons jump. */
export const SKIP_SECONDS = 15;
/** How far the arrow keys move the position on the progress bar. */
export const SEEK_STEP_SECONDS = 5;

/** A position after a jump, kept between the start and, when it is known, the end. */
export function jumped(position: number, by: number, duration: number): number {
  const target = Math.max(0, position + by);
  return Number.isFinite(duration) && duration > 0 ? Math.min(target, duration) : target;
}

/** The position at a fraction of the bar; null while the length is unknown. */
export function seekTarget(fraction: number, duration: number): number | null {
  if (!Number.isFinite(duration) || duration <= 0 || !Number.isFinite(fraction)) return null;
  return Math.min(Math.max(0, fraction), 1) * duration;
}

/** The share of the bar that a position covers, in percent. */
export function barPercent(position: number, duration: number): number {
  if (!Number.isFinite(duration) || duration <= 0) return 0;
  return Math.min(Math.max(0, position / duration), 1) * 100;
}

/** What the mute button shows. */
export function volumeLevel(muted: boolean, volume: number): 'muted' | 'low' | 'full' {
  if (muted || volume <= 0) return 'muted';
  return volume < 0.5 ? 'low' : 'full';
}
