/**
 * A community's banner colour as a CSS background, or the fallback. Owners store a colour or a
 * gradient; anything that could load from elsewhere (url(), image-set() and the like) is refused,
 * as are quotes and slashes, which no colour or gradient needs.
 */
export function bannerBackground(value: string | null | undefined, fallback: string): string {
  if (!value || !/^[#(),.%\s\w-]+$/.test(value) || /url|image|element|src/i.test(value)) return fallback;
  return value;
}
