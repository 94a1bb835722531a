import { ReactionIntent } from './reaction-list';

/** How long the pointer rests on the button before the row of reactions opens. */
export const HOVER_OPEN_MS = 200;
/** How long the row stays after the pointer leaves the button, so it can be reached. */
export const LEAVE_GRACE_MS = 150;
/** How long a finger rests on the button before the row opens. */
export const TOUCH_HOLD_MS = 500;

/** A plain click takes the held reaction back, or likes. */
export function clickIntent(held: string | null | undefined): ReactionIntent {
  return held ? { kind: 'unreact' } : { kind: 'react', key: 'ThumbsUp' };
}

/** Choosing the held reaction again takes it back; any other one replaces it. */
export function choiceIntent(key: string, held: string | null | undefined): ReactionIntent {
  return key === held ? { kind: 'unreact' } : { kind: 'react', key };
}
