/** The payload's items as the landing page's lists read them; the service may leave any field out. */
export interface LandingItem {
  readonly id: string;
  readonly title?: string | null;
  readonly name?: string | null;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  readonly isFree?: boolean;
  readonly isLocked?: boolean;
  readonly lessonCount?: number;
  readonly fileCount?: number;
  readonly eventDateUtc?: string | null;
}

/** "1 lesson", "3 lessons". */
export function countOf(count: number | null | undefined, word: string): string {
  const n = count ?? 0;
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

/** An event's date block and line: "MAR" and "5"; "Wed, Mar 5, 2025 at 7:30 PM". */
export function eventWhen(iso: string | null | undefined): { month: string; day: string; line: string } | null {
  if (!iso) return null;
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return null;
  const day = date.toLocaleDateString('en-US', { weekday: 'short', month: 'short', day: 'numeric', year: 'numeric' });
  const time = date.toLocaleTimeString('en-US', { hour: 'numeric', minute: '2-digit', hour12: true });
  return {
    month: date.toLocaleDateString('en-US', { month: 'short' }).toUpperCase(),
    day: String(date.getDate()),
    line: `${day} at ${time}`,
  };
}

/** The six course gradients the landing page takes by position. */
export const COURSE_GRADIENT_COUNT = 6;
