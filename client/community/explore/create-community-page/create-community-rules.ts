/** Limits of a new community's fields. */
export const NAME_MIN = 3;
export const NAME_MAX = 50;
export const DESCRIPTION_MIN = 100;

/** The community types offered, each with its emoji; the name is what is sent. */
export const COMMUNITY_TYPES: readonly { readonly emoji: string; readonly name: string }[] = [
  { emoji: '💻', name: 'Technology' },
  { emoji: '🎮', name: 'Gaming' },
  { emoji: '💪', name: 'Fitness & Health' },
  { emoji: '🎵', name: 'Music' },
  { emoji: '🎨', name: 'Art & Design' },
  { emoji: '📷', name: 'Photography' },
  { emoji: '📚', name: 'Education' },
  { emoji: '💼', name: 'Business' },
  { emoji: '📈', name: 'Finance & Investing' },
  { emoji: '🍳', name: 'Food & Cooking' },
  { emoji: '✈️', name: 'Travel' },
  { emoji: '👗', name: 'Fashion & Beauty' },
  { emoji: '⚽', name: 'Sports' },
  { emoji: '🔬', name: 'Science' },
  { emoji: '🎬', name: 'Film & Video' },
  { emoji: '✍️', name: 'Writing' },
  { emoji: '🎙️', name: 'Podcasting' },
  { emoji: '🔨', name: 'DIY & Crafts' },
  { emoji: '🌿', name: 'Lifestyle' },
  { emoji: '👨‍👩‍👧', name: 'Parenting & Family' },
  { emoji: '🐾', name: 'Pets & Animals' },
  { emoji: '🧘', name: 'Spirituality' },
  { emoji: '🌐', name: 'Other' },
];

/** What the form holds. */
export interface CommunityDraft {
  readonly name: string;
  readonly description: string;
  readonly category: string;
  readonly agreed: boolean;
}

export type DraftField = keyof CommunityDraft;
export type DraftErrors = Partial<Record<DraftField, string>>;

function nameError(raw: string): string | undefined {
  const name = raw.trim();
  if (!name) return 'Your community needs a name!';
  if (name.length < NAME_MIN) return `Name must be at least ${NAME_MIN} characters`;
  if (name.length > NAME_MAX) return `Name must be under ${NAME_MAX} characters`;
  return undefined;
}

function descriptionError(raw: string): string | undefined {
  const description = raw.trim();
  if (!description) return 'Tell the world what your community is about!';
  if (description.length < DESCRIPTION_MIN)
    return `Almost there! Need ${DESCRIPTION_MIN - description.length} more characters to paint the full picture.`;
  return undefined;
}

/** Every error of the draft at once, so the user sees all that is missing in one go. */
export function draftErrors(draft: CommunityDraft): DraftErrors {
  const errors: DraftErrors = {
    name: nameError(draft.name),
    description: descriptionError(draft.description),
    category: draft.category ? undefined : 'Please select a community type',
    agreed: draft.agreed ? undefined : 'You must agree to the Creator Agreement to create a community.',
  };
  return Object.fromEntries(Object.entries(errors).filter(([, message]) => message)) as DraftErrors;
}

/** The share of the wanted description length written so far, in percent, capped at 100. */
export function descriptionProgress(description: string): number {
  return Math.min(100, Math.round((description.trim().length / DESCRIPTION_MIN) * 100));
}
