/** How the media pages write sizes, durations and counts. */

const BYTE_UNITS = ['B', 'KB', 'MB', 'GB'] as const;
const UNIT_STEP = 1024;

/** A file's size in the largest unit that keeps the number at least 1: "0 B", "1000 B", "1.5 KB". */
export function byteSize(bytes: number | null | undefined): string {
  const value = Number.isFinite(bytes) && bytes! > 0 ? bytes! : 0;
  let unit = 0;
  let scaled = value;
  while (scaled >= UNIT_STEP && unit < BYTE_UNITS.length - 1) {
    scaled /= UNIT_STEP;
    unit++;
  }
  return unit === 0 ? `${Math.floor(scaled)} B` : `${scaled.toFixed(1)} ${BYTE_UNITS[unit]}`;
}

/**
 * A length in seconds as minutes and two-digit seconds ("12:05"); fractions are dropped. The whole
 * seconds are taken once and then split, so 59.7 seconds can never come out as "0:60".
 */
export function clockDuration(seconds: number | null | undefined): string {
  const whole = Number.isFinite(seconds) && seconds! > 0 ? Math.floor(seconds!) : 0;
  const minutes = Math.floor(whole / 60);
  return `${minutes}:${String(whole % 60).padStart(2, '0')}`;
}

/** A view count: plain below 1000, "1.5K" below 10 000, "12K" below a million, then "1.5M". */
export function viewCountText(count: number | null | undefined): string {
  const value = count ?? 0;
  if (value < 1000) return String(value);
  if (value < 10_000) return `${(value / 1000).toFixed(1)}K`;
  if (value < 1_000_000) return `${Math.floor(value / 1000)}K`;
  return `${(value / 1_000_000).toFixed(1)}M`;
}

/** "1 file", "3 files": the singular for exactly one. */
export function countOf(count: number | null | undefined, noun: string): string {
  const value = count ?? 0;
  return `${value} ${value === 1 ? noun : noun + 's'}`;
}
