/**
 * How a community is drawn wherever it appears: initials, member figures, fallback gradients
 * and accent colours. Pages share these so a community looks the same on every screen.
 */

/** The eight 135-degree gradients of a community without a banner colour, by name. */
export const FALLBACK_GRADIENTS: readonly string[] = [
  'linear-gradient(135deg, #667eea, #764ba2)',
  'linear-gradient(135deg, #f093fb, #f5576c)',
  'linear-gradient(135deg, #4facfe, #00f2fe)',
  'linear-gradient(135deg, #43e97b, #38f9d7)',
  'linear-gradient(135deg, #fa709a, #fee140)',
  'linear-gradient(135deg, #a18cd1, #fbc2eb)',
  'linear-gradient(135deg, #89f7fe, #66a6ff)',
  'linear-gradient(135deg, #f6d365, #fda085)',
];

/** Solid colours of a community without a banner colour, by name. */
export const NAME_COLORS: readonly string[] = [
  '#667eea',
  '#f093fb',
  '#4facfe',
  '#43e97b',
  '#fa709a',
  '#a18cd1',
  '#89f7fe',
  '#f6d365',
];

const RISING_STAR = '⭐ Rising Star';
const RISING_STAR_BELOW = 25;

/** First letters of the first two blank-separated words, upper-cased; "?" when there are none. */
export function communityInitials(name: string | null | undefined): string {
  const words = (name ?? '').trim().split(/\s+/).filter(Boolean);
  const initials = words
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
  return initials || '?';
}

/** 1000 and more in thousands with one decimal and "K", a trailing ".0" dropped; else the number. */
export function formatMemberCount(count: number): string {
  if (count < 1000) return String(count);
  return `${(count / 1000).toFixed(1).replace(/\.0$/, '')}K`;
}

/** The star below 25 members, the formatted count from 25 on, nothing for none or unknown. */
export function memberFigure(count: number | null | undefined): string {
  if (!count || count < 1) return '';
  return count < RISING_STAR_BELOW ? RISING_STAR : formatMemberCount(count);
}

/** Like `memberFigure`, but from 25 on the plain, unformatted count. */
export function plainMemberFigure(count: number | null | undefined): string {
  if (!count || count < 1) return '';
  return count < RISING_STAR_BELOW ? RISING_STAR : String(count);
}

/** A count on a badge: hidden at zero, "9+" above nine. */
export function badgeText(count: number): string {
  if (count <= 0) return '';
  return count > 9 ? '9+' : String(count);
}

function nameIndex(name: string | null | undefined): number {
  const first = name ? name.charCodeAt(0) : NaN;
  return (Number.isNaN(first) ? 'A'.charCodeAt(0) : first) % 8;
}

/** The fallback gradient for a name ("A" stands for an empty name). */
export function fallbackGradient(name: string | null | undefined): string {
  return FALLBACK_GRADIENTS[nameIndex(name)];
}

/** The solid name colour for a name ("A" stands for an empty name). */
export function nameColor(name: string | null | undefined): string {
  return NAME_COLORS[nameIndex(name)];
}

/** The background of an icon tile without an image. */
export function tileBackground(community: { name?: string | null; bannerColor?: string | null }): string {
  return community.bannerColor || fallbackGradient(community.name);
}

/** The accent of a community: its banner colour, else its name colour. */
export function accentColor(community: { name?: string | null; bannerColor?: string | null }): string {
  return community.bannerColor || nameColor(community.name);
}

/**
 * The accent as a translucent tint. A banner colour may be a gradient; its first colour stands
 * for it. Null when no colour can be read from it.
 */
export function accentTint(color: string, alpha: number): string | null {
  const hex = /#([0-9a-f]{6}|[0-9a-f]{3})\b/i.exec(color)?.[1];
  if (hex) {
    const full = hex.length === 3 ? [...hex].map((c) => c + c).join('') : hex;
    const [r, g, b] = [0, 2, 4].map((at) => parseInt(full.slice(at, at + 2), 16));
    return `rgba(${r}, ${g}, ${b}, ${alpha})`;
  }
  const rgb = /rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)/i.exec(color);
  return rgb ? `rgba(${rgb[1]}, ${rgb[2]}, ${rgb[3]}, ${alpha})` : null;
}
