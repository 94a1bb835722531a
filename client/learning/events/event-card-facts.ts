import { Event as CommunityEvent } from '../../api/records/event';
import { WallClock, cardDateLine, listStatus, recurrenceLabel, shortMonth, startOf, wallClock } from './event-time';

// Block elements end a line in the stored text; the list shows them run together with a space.
const BLOCKS = 'p, div, li, br, h1, h2, h3, h4, h5, h6, blockquote, pre, tr';

/**
 * Stored rich text as one line of plain text. The parsed document is inert: nothing in it
 * runs or loads, and only its text is used.
 */
export function plainText(html: string | null | undefined): string {
  if (!html) return '';
  const body = new DOMParser().parseFromString(html, 'text/html').body;
  for (const block of Array.from(body.querySelectorAll(BLOCKS))) block.append(' ');
  return (body.textContent ?? '').replace(/\s+/g, ' ').trim();
}

/** What an event card shows, worked out once per event. */
export interface EventCardFacts {
  /** "MAR". */
  readonly month: string;
  readonly day: number | null;
  readonly status: string;
  readonly past: boolean;
  /** "Thu, Mar 5, 2025 at 7:00 PM". */
  readonly when: string;
  readonly description: string;
  readonly access: 'Free' | 'Members Only';
  readonly repeats: string | null;
}

export function eventCardFacts(event: CommunityEvent, now: Date, timeZone?: string): EventCardFacts {
  const start = startOf(event.eventDateUtc);
  const clock: WallClock | null = start && wallClock(start, timeZone);
  const status = start ? listStatus(start, now, timeZone) : '';
  return {
    month: clock ? shortMonth(clock.month).toUpperCase() : '',
    day: clock?.day ?? null,
    status,
    past: status === 'Past',
    when: clock ? cardDateLine(clock) : '',
    description: plainText(event.description),
    access: event.isFree ? 'Free' : 'Members Only',
    repeats: recurrenceLabel(event.recurrenceType),
  };
}
