import { linkTarget } from './link-rule';

const ESCAPES: Readonly<Record<string, string>> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#39;',
};

/** Text made safe to place in HTML, inside elements and in quoted attribute values alike. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (character) => ESCAPES[character]!);
}

function unescapeHtml(text: string): string {
  return text.replace(/&(amp|lt|gt|quot|#39);/g, (entity) =>
    Object.keys(ESCAPES).find((character) => ESCAPES[character] === entity)!,
  );
}

// Pieces already turned into HTML wait behind a marker that no escaped text can contain, so
// the emphasis rules never reach into code or into a link's address.
const HELD = /\u0000(\d+)\u0000/g;
const CODE = /`([^`]+)`/g;
const LINK = /\[([^\]]+)\]\(([^)\s]+)\)/g;
const EMPHASIS: readonly (readonly [RegExp, string])[] = [
  [/\*\*\*(.+?)\*\*\*/g, '<strong><em>$1</em></strong>'],
  [/\*\*(.+?)\*\*/g, '<strong>$1</strong>'],
  [/\*(.+?)\*/g, '<em>$1</em>'],
  [/~~(.+?)~~/g, '<s>$1</s>'],
  [/__(.+?)__/g, '<u>$1</u>'],
];

function emphasis(html: string): string {
  return EMPHASIS.reduce((text, [pattern, replacement]) => text.replace(pattern, replacement), html);
}

/**
 * One line (or joined lines) of Markdown as inline HTML: escaped first, then code, links, bold
 * italic, bold, italic, strike-through and underline. A link whose address the link rule
 * refuses keeps only its text.
 */
export function markdownInline(text: string): string {
  const held: string[] = [];
  const hold = (html: string) => `\u0000${held.push(html) - 1}\u0000`;
  let html = escapeHtml(text.replaceAll('\u0000', ''));
  html = html.replace(CODE, (_match, code: string) => hold(`<code>${code}</code>`));
  html = html.replace(LINK, (_match, label: string, address: string) => {
    const target = linkTarget(unescapeHtml(address));
    const content = emphasis(label);
    if (target === null) return hold(content);
    return hold(`<a href="${escapeHtml(target)}" target="_blank" rel="noopener noreferrer">${content}</a>`);
  });
  html = emphasis(html);
  // A held piece may hold others (a link around code), so markers are restored until none is left.
  while (html.includes('\u0000')) html = html.replace(HELD, (_marker, index: string) => held[Number(index)]!);
  return html;
}
