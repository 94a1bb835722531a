import { ReactionCount } from '../../api/records/post';
import { reactionLook } from '../reactions/reaction-kinds';

/** Characters of a card's text shown before "Show more". */
export const PREVIEW_LIMIT = 300;

/** A card's text as first shown, and whether it was cut. */
export interface Preview {
  readonly text: string;
  readonly cut: boolean;
}

/** The text cut to `limit` characters, its trailing white space dropped and an ellipsis added; whole when it fits. */
export function preview(text: string | null | undefined, limit = PREVIEW_LIMIT): Preview {
  const whole = text ?? '';
  if (whole.length <= limit) return { text: whole, cut: false };
  return { text: `${whole.slice(0, limit).trimEnd()}…`, cut: true };
}

/** "1 comment", "3 comments". */
export function commentCountText(count: number): string {
  return `${count} ${count === 1 ? 'comment' : 'comments'}`;
}

/** One badge of a card's engagement line: the count is written only from 2 on, the icon says the rest. */
export interface EngagementBadge {
  readonly key: string;
  readonly icon: string;
  readonly label: string;
  readonly count: string;
}

export function engagementBadges(reactions: readonly ReactionCount[] | null | undefined): EngagementBadge[] {
  return (reactions ?? []).map((entry, index) => {
    const look = reactionLook(entry.emoji);
    return {
      // Unknown keys share the like's look, so the raw key and place keep them apart.
      key: `${entry.emoji}-${index}`,
      icon: look.icon,
      label: look.label,
      count: entry.count > 1 ? String(entry.count) : '',
    };
  });
}
