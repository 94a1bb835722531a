const DARK_INK = '#000000';
const LIGHT_INK = '#ffffff';

function channel(value: number): number {
  const share = value / 255;
  return share <= 0.03928 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4;
}

/**
 * The text colour that reads on a background users and owners choose: white, or black on light
 * colours. A gradient is judged by its first colour, where initials start; anything without a
 * "#rgb"/"#rrggbb" colour gets white.
 */
export function readableInk(background: string | null | undefined): string {
  const hex = /#([0-9a-f]{6}|[0-9a-f]{3})\b/i.exec(background ?? '')?.[1];
  if (!hex) return LIGHT_INK;
  const full = hex.length === 3 ? [...hex].map((c) => c + c).join('') : hex;
  const [r, g, b] = [0, 2, 4].map((at) => channel(parseInt(full.slice(at, at + 2), 16)));
  const luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  // The contrast with white, (1.05) / (L + 0.05), and with black, (L + 0.05) / 0.05, are equal near 0.179.
  return luminance > 0.179 ? DARK_INK : LIGHT_INK;
}
