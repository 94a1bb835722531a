import { CertificateInput } from './certificate-input';

/**
 * The certificate page as a list of marks in millimetres, kept apart from the PDF component so
 * that the layout, and how long texts are made to fit, can be checked without drawing.
 */

export type Rgb = readonly [number, number, number];

export type CertificateMark =
  | {
      readonly kind: 'fill';
      readonly x: number;
      readonly y: number;
      readonly w: number;
      readonly h: number;
      readonly color: Rgb;
    }
  | {
      readonly kind: 'frame';
      readonly x: number;
      readonly y: number;
      readonly w: number;
      readonly h: number;
      readonly width: number;
      readonly color: Rgb;
    }
  | {
      readonly kind: 'rule';
      readonly x1: number;
      readonly x2: number;
      readonly y: number;
      readonly width: number;
      readonly color: Rgb;
    }
  /** One line of text, centred on the page's middle at its baseline y. */
  | {
      readonly kind: 'text';
      readonly text: string;
      readonly y: number;
      readonly size: number;
      readonly bold: boolean;
      readonly color: Rgb;
    };

/** The width in millimetres of a text in Helvetica at a size in points. */
export type Measure = (text: string, size: number, bold: boolean) => number;

export const PAGE_WIDTH = 297;
export const PAGE_HEIGHT = 210;
export const CENTER_X = PAGE_WIDTH / 2;

const MM_PER_POINT = 25.4 / 72;
const LINE_HEIGHT_FACTOR = 1.15;
const ELLIPSIS = '...';

const ACCENT: Rgb = [88, 101, 242];
const INK: Rgb = [26, 26, 46];
const QUIET: Rgb = [100, 100, 120];

/**
 * How a text may give way when it is too wide: down to a smaller size, onto more lines, and in
 * which order. `wrapFirst` keeps the size and wraps before shrinking; otherwise the text shrinks
 * on one line first and wraps only at the smallest size.
 */
export interface TextFit {
  readonly size: number;
  readonly minSize: number;
  readonly maxWidth: number;
  readonly maxLines: number;
  readonly wrapFirst: boolean;
  readonly bold: boolean;
}

// The inner frame less a margin on each side; the course title keeps its narrower measure.
const FULL_WIDTH = 257;
const NAME: TextFit = { size: 36, minSize: 18, maxWidth: FULL_WIDTH, maxLines: 2, wrapFirst: false, bold: true };
const TITLE: TextFit = { size: 28, minSize: 16, maxWidth: 217, maxLines: 2, wrapFirst: true, bold: true };
const COMMUNITY: TextFit = { size: 18, minSize: 11, maxWidth: FULL_WIDTH, maxLines: 2, wrapFirst: false, bold: true };
const INSTRUCTOR: TextFit = { size: 12, minSize: 8, maxWidth: FULL_WIDTH, maxLines: 1, wrapFirst: false, bold: false };
const DATE: TextFit = { size: 11, minSize: 8, maxWidth: FULL_WIDTH, maxLines: 1, wrapFirst: false, bold: false };

/** A fitted text: its size and its lines. */
export interface FittedText {
  readonly size: number;
  readonly lines: readonly string[];
}

/** Breaks a text into lines no wider than `maxWidth`; a word wider than that is split between letters. */
export function wrapText(text: string, maxWidth: number, width: (text: string) => number): string[] {
  const lines: string[] = [];
  let line = '';
  for (const word of text.split(/\s+/).filter(Boolean)) {
    const joined = line ? `${line} ${word}` : word;
    if (width(joined) <= maxWidth) {
      line = joined;
      continue;
    }
    if (line) lines.push(line);
    line = '';
    for (const char of word) {
      if (line && width(line + char) > maxWidth) {
        lines.push(line);
        line = '';
      }
      line += char;
    }
  }
  if (line) lines.push(line);
  return lines;
}

/**
 * Finds the largest size, within the text's bounds, at which it fits its width and lines. When
 * nothing fits even at the smallest size, the lines there are cut and the last ends in "...".
 */
export function fitText(text: string, fit: TextFit, measure: Measure): FittedText {
  const sizes: number[] = [];
  for (let size = fit.size; size >= fit.minSize; size -= 1) sizes.push(size);
  const attempts = fit.wrapFirst
    ? sizes.map((size) => [size, fit.maxLines] as const)
    : [...sizes.map((size) => [size, 1] as const), ...sizes.map((size) => [size, fit.maxLines] as const)];
  for (const [size, maxLines] of attempts) {
    const lines = wrapText(text, fit.maxWidth, (part) => measure(part, size, fit.bold));
    if (lines.length <= maxLines) return { size, lines };
  }
  const size = fit.minSize;
  const width = (part: string) => measure(part, size, fit.bold);
  const lines = wrapText(text, fit.maxWidth, width).slice(0, fit.maxLines);
  let last = [...lines[lines.length - 1]];
  while (last.length > 0 && width(last.join('').trimEnd() + ELLIPSIS) > fit.maxWidth) last = last.slice(0, -1);
  lines[lines.length - 1] = last.join('').trimEnd() + ELLIPSIS;
  return { size, lines };
}

/** The marks of a fitted text whose last line stands on `y`; extra lines go upwards, into free space. */
function textMarks(text: string, y: number, fit: TextFit, color: Rgb, measure: Measure): CertificateMark[] {
  const fitted = fitText(text, fit, measure);
  const step = fitted.size * MM_PER_POINT * LINE_HEIGHT_FACTOR;
  const count = fitted.lines.length;
  return fitted.lines.map((line, i) => ({
    kind: 'text',
    text: line,
    y: y - (count - 1 - i) * step,
    size: fitted.size,
    bold: fit.bold,
    color,
  }));
}

function fixedText(text: string, y: number, size: number, color: Rgb): CertificateMark {
  return { kind: 'text', text, y, size, bold: false, color };
}

/** Every mark of a certificate, in drawing order. */
export function certificateMarks(input: CertificateInput, measure: Measure): CertificateMark[] {
  const instructor = input.instructorName?.trim();
  return [
    { kind: 'fill', x: 0, y: 0, w: PAGE_WIDTH, h: PAGE_HEIGHT, color: [255, 255, 255] },
    { kind: 'frame', x: 10, y: 10, w: 277, h: 190, width: 0.8, color: [200, 200, 210] },
    { kind: 'frame', x: 13, y: 13, w: 271, h: 184, width: 0.3, color: [220, 220, 230] },
    { kind: 'rule', x1: 88.5, x2: 208.5, y: 28, width: 2, color: ACCENT },
    fixedText('CERTIFICATE OF COMPLETION', 43, 14, [120, 120, 140]),
    ...textMarks(input.memberName, 73, NAME, INK, measure),
    fixedText('has successfully completed', 90, 14, QUIET),
    ...textMarks(input.courseTitle, 113, TITLE, ACCENT, measure),
    { kind: 'rule', x1: 108.5, x2: 188.5, y: 125, width: 0.5, color: ACCENT },
    fixedText('Presented by', 138, 14, QUIET),
    ...textMarks(input.communityName, 150, COMMUNITY, INK, measure),
    ...(instructor ? textMarks(`Instructed by ${instructor}`, 163, INSTRUCTOR, QUIET, measure) : []),
    ...textMarks(input.completionDate, instructor ? 176 : 170, DATE, [140, 140, 160], measure),
    fixedText('Powered by Cloverhub', 195, 9, [180, 180, 195]),
  ];
}
