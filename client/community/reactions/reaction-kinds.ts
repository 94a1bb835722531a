import { REACTION_KINDS, ReactionKind } from '../../api/records/post';

/** How one reaction is drawn and named. */
export interface ReactionLook {
  readonly key: ReactionKind;
  readonly icon: string;
  readonly label: string;
}

const LOOKS: Readonly<Record<ReactionKind, Omit<ReactionLook, 'key'>>> = {
  ThumbsUp: { icon: '👍', label: 'Like' },
  Heart: { icon: '❤️', label: 'Love' },
  Laugh: { icon: '😂', label: 'Laugh' },
  Wow: { icon: '😮', label: 'Wow' },
  Sad: { icon: '😢', label: 'Sad' },
  Angry: { icon: '😡', label: 'Angry' },
};

/** Every reaction, in the picker's order. */
export const REACTION_LOOKS: readonly ReactionLook[] = REACTION_KINDS.map((key) => ({ key, ...LOOKS[key] }));

/**
 * The look of a reaction key. A key this client does not know (a newer service may add some)
 * is drawn as a like rather than as nothing, so its count is still seen.
 */
export function reactionLook(key: string | null | undefined): ReactionLook {
  return REACTION_LOOKS.find((look) => look.key === key) ?? REACTION_LOOKS[0];
}
