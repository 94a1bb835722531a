/** Placeholder tiles of a video category that has not started loading. */
export const VIDEO_PLACEHOLDERS_MAX = 6;
/** Placeholder rows of a podcast that has not started loading. */
export const EPISODE_PLACEHOLDERS_MAX = 4;

/** As many placeholders as the container holds, up to the cap; none for an empty one. */
export function placeholders(count: number | null | undefined, max: number): readonly number[] {
  const shown = Math.min(Math.max(0, Math.floor(count ?? 0)), max);
  return Array.from({ length: shown }, (_, at) => at);
}

/** The unlocked containers not yet held nor on their way: the ones a tab asks for when opened. */
export function toLoad<T extends { readonly id: string; readonly isLocked?: boolean }>(
  containers: readonly T[],
  held: ReadonlySet<string>,
  loading: ReadonlySet<string>,
): T[] {
  return containers.filter((item) => !item.isLocked && !held.has(item.id) && !loading.has(item.id));
}

/**
 * The podcast the tab opens on: the only one when there is exactly one (there is then no catalog
 * to choose from), else whichever the visit chose before, else none.
 */
export function openingPodcast<T extends { readonly id: string }>(
  categories: readonly T[],
  chosen: string | null,
): string | null {
  if (categories.length === 1) return categories[0].id;
  return chosen && categories.some((category) => category.id === chosen) ? chosen : null;
}
