/** The most images a status post holds. */
export const MAX_STATUS_IMAGES = 4;
/** The most characters a status post holds. */
export const STATUS_MAX_LENGTH = 2000;

/** How many of the chosen files are uploaded: only as many as there are free places. */
export function imageSlots(chosen: number, attached: number): number {
  return Math.max(0, Math.min(chosen, MAX_STATUS_IMAGES - attached));
}
