import { escapeHtml, markdownInline } from './markdown-inline';

/** From this score on, pasted plain text is taken as Markdown. */
export const MARKDOWN_THRESHOLD = 2;

const HEADING = /^(#{1,6}) (.*)$/;
const BULLET = /^[-*+] (.*)$/;
const NUMBERED = /^\d+\. (.*)$/;
const QUOTE = /^>(?: (.*))?$/;
const FENCE = /^```/;
const RULE = /^(?:-{3,}|\*{3,}|_{3,})$/;

// Each kind of line that only Markdown writes counts once per line; a fence counts twice.
const LINE_SCORES: readonly (readonly [RegExp, number])[] = [
  [HEADING, 1],
  [BULLET, 1],
  [NUMBERED, 1],
  [/^> /, 1],
  [FENCE, 2],
  [RULE, 1],
];
// Inline marks count once each for the whole text, however often they occur.
const TEXT_MARKS: readonly RegExp[] = [
  /\*\*[^*\n]+\*\*/,
  /(?:^|[^*])\*[^*\s][^*\n]*\*(?!\*)/m,
  /~~[^~\n]+~~/,
  /`[^`\n]+`/,
  /\[[^\]\n]+\]\([^)\s]+\)/,
];

/** How much a pasted text looks like Markdown. */
export function markdownScore(text: string): number {
  const lines = text.split(/\r?\n/).map((line) => line.trim());
  const lineScore = lines.reduce(
    (total, line) => total + (LINE_SCORES.find(([pattern]) => pattern.test(line))?.[1] ?? 0),
    0,
  );
  return lineScore + TEXT_MARKS.filter((pattern) => pattern.test(text)).length;
}

/** The HTML for pasted plain text when it reads as Markdown, or null to paste it as text. */
export function pastedMarkdown(text: string): string | null {
  return markdownScore(text) >= MARKDOWN_THRESHOLD ? markdownToHtml(text) : null;
}

type ListKind = 'ul' | 'ol';

function listItem(line: string): { kind: ListKind; text: string } | null {
  const bullet = BULLET.exec(line);
  if (bullet) return { kind: 'ul', text: bullet[1]! };
  const numbered = NUMBERED.exec(line);
  return numbered ? { kind: 'ol', text: numbered[1]! } : null;
}

function startsBlock(line: string): boolean {
  return !line || FENCE.test(line) || HEADING.test(line) || RULE.test(line) || QUOTE.test(line) || !!listItem(line);
}

/** Markdown converted to the HTML the editor reads: headings, rules, quotes, lists, code blocks and paragraphs. */
export function markdownToHtml(text: string): string {
  const lines = text.split(/\r?\n/);
  const blocks: string[] = [];
  let index = 0;
  const line = () => lines[index]!.trim();

  while (index < lines.length) {
    const current = line();
    if (!current) {
      index++;
    } else if (FENCE.test(current)) {
      const code: string[] = [];
      for (index++; index < lines.length && !FENCE.test(line()); index++) code.push(escapeHtml(lines[index]!));
      index++;
      blocks.push(`<pre><code>${code.join('\n')}</code></pre>`);
    } else if (HEADING.test(current)) {
      const [, marks, content] = HEADING.exec(current)!;
      blocks.push(`<h${marks!.length}>${markdownInline(content!)}</h${marks!.length}>`);
      index++;
    } else if (RULE.test(current)) {
      blocks.push('<hr>');
      index++;
    } else if (QUOTE.test(current)) {
      const quoted: string[] = [];
      for (; index < lines.length && QUOTE.test(line()); index++)
        quoted.push(markdownInline(QUOTE.exec(line())![1] ?? ''));
      blocks.push(`<blockquote><p>${quoted.join('<br>')}</p></blockquote>`);
    } else if (listItem(current)) {
      const kind = listItem(current)!.kind;
      const items: string[] = [];
      while (index < lines.length) {
        const item = listItem(line());
        if (item?.kind === kind) {
          items.push(`<li><p>${markdownInline(item.text)}</p></li>`);
          index++;
        } else if (!line() && listItem(lines[index + 1]?.trim() ?? '')?.kind === kind) {
          // One blank line between two items of the same list keeps the list going.
          index++;
        } else {
          break;
        }
      }
      blocks.push(`<${kind}>${items.join('')}</${kind}>`);
    } else {
      const paragraph: string[] = [];
      for (; index < lines.length && !startsBlock(line()); index++) paragraph.push(line());
      blocks.push(`<p>${markdownInline(paragraph.join(' '))}</p>`);
    }
  }
  return blocks.join('');
}
