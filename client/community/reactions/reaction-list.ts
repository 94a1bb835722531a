import { ReactionCount } from '../../api/records/post';

/** What the viewer asked of an item's reactions. */
export type ReactionIntent = { readonly kind: 'react'; readonly key: string } | { readonly kind: 'unreact' };

/** The reaction data an item carries; `likeCount` only where a card shows it. */
export interface ReactionState {
  readonly reactions?: readonly ReactionCount[];
  readonly myReaction?: string | null;
  readonly likeCount?: number;
}

function lowered(list: readonly ReactionCount[], key: string): ReactionCount[] {
  return list
    .map((entry) => (entry.emoji === key ? { ...entry, count: entry.count - 1 } : entry))
    .filter((entry) => entry.count > 0);
}

/** The list after the viewer moves from `previous` (if any) to `key`; a kind at 0 leaves the list. */
export function applyReaction(list: readonly ReactionCount[], key: string, previous?: string | null): ReactionCount[] {
  const base = previous ? lowered(list, previous) : [...list];
  const at = base.findIndex((entry) => entry.emoji === key);
  if (at < 0) return [...base, { emoji: key, count: 1 }];
  base[at] = { ...base[at], count: base[at].count + 1 };
  return base;
}

/** The list after one reaction of `key` is taken back. */
export function removeReaction(list: readonly ReactionCount[], key: string): ReactionCount[] {
  return lowered(list, key);
}

/** All reactions of all kinds. */
export function totalReactions(list: readonly ReactionCount[] | null | undefined): number {
  return (list ?? []).reduce((sum, entry) => sum + entry.count, 0);
}

/**
 * What to show at once for an intent, and the key to send: the chosen key adds or changes a
 * reaction, the held key takes it back. Null when there is nothing to take back.
 */
export function optimisticReaction<T extends ReactionState>(
  item: T,
  intent: ReactionIntent,
): { readonly shown: T; readonly sent: string } | null {
  const list = item.reactions ?? [];
  const held = item.myReaction || null;
  const counted = typeof item.likeCount === 'number';
  if (intent.kind === 'react') {
    const likeCount = counted && !held ? { likeCount: item.likeCount! + 1 } : {};
    const shown = { ...item, reactions: applyReaction(list, intent.key, held), myReaction: intent.key, ...likeCount };
    return { shown, sent: intent.key };
  }
  if (!held) return null;
  const likeCount = counted ? { likeCount: Math.max(0, item.likeCount! - 1) } : {};
  return { shown: { ...item, reactions: removeReaction(list, held), myReaction: null, ...likeCount }, sent: held };
}

/** The reaction fields of `source` laid over `item`, the rest of `item` kept. */
export function withReactionsOf<T extends ReactionState>(item: T, source: ReactionState): T {
  const likeCount = typeof source.likeCount === 'number' ? { likeCount: source.likeCount } : {};
  return { ...item, reactions: source.reactions ?? [], myReaction: source.myReaction ?? null, ...likeCount };
}
