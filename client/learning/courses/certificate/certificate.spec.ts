import { CertificateInput, certificateFileName, completionDate, memberName } from './certificate-input';
import { CertificateMark, Measure, TextFit, certificateMarks, fitText, wrapText } from './certificate-layout';

// Every character is a fifth of its size in points wide, in millimetres.
const measure: Measure = (text, size) => (text.length * size) / 5;

const input = (change: Partial<CertificateInput> = {}): CertificateInput => ({
  memberName: 'Ada Lovelace',
  courseTitle: 'Notes on the Engine',
  communityName: 'Analytical Engines',
  instructorName: 'Charles Babbage',
  completionDate: 'March 5, 2025',
  ...change,
});

const texts = (marks: CertificateMark[]) =>
  marks.flatMap((mark) => (mark.kind === 'text' ? [{ text: mark.text, y: mark.y, size: mark.size }] : []));
const line = (marks: CertificateMark[], text: string) => texts(marks).find((entry) => entry.text === text);

describe('certificate input', () => {
  it.each<[string, string]>([
    ['Intro to C# & .NET', 'Intro-to-C-----NET-Certificate.pdf'],
    ['Café 101', 'Caf--101-Certificate.pdf'],
    // An emoji is one character, so one hyphen, not one per UTF-16 half.
    ['Rockets 🚀', 'Rockets---Certificate.pdf'],
    ['../../etc', '------etc-Certificate.pdf'],
  ])('"%s" is saved as %s', (title, file) => {
    expect(certificateFileName(title)).toBe(file);
  });

  it.each<[object | null, string]>([
    [{ firstName: ' Ada', lastName: 'Lovelace ' }, 'Ada Lovelace'],
    [{ firstName: 'Ada', lastName: null }, 'Ada'],
    [{ firstName: '', lastName: '' }, 'Member'],
    [null, 'Member'],
  ])('the member %j is called "%s"', (user, name) => {
    expect(memberName(user as never)).toBe(name);
  });

  it.each<[string | null, string]>([
    ['2025-03-05T12:00:00', 'March 5, 2025'],
    [null, 'January 2, 2026'],
    ['not a date', 'January 2, 2026'],
  ])('completed %s reads %s', (iso, text) => {
    expect(completionDate(iso, new Date(2026, 0, 2, 12))).toBe(text);
  });
});

describe('fitting long texts', () => {
  const fit: TextFit = { size: 20, minSize: 10, maxWidth: 40, maxLines: 2, wrapFirst: false, bold: true };

  it('wraps at spaces and splits a word wider than the line', () => {
    const width = (text: string) => text.length;
    expect(wrapText('one two three', 7, width)).toEqual(['one two', 'three']);
    expect(wrapText('abcdefghij', 4, width)).toEqual(['abcd', 'efgh', 'ij']);
  });

  it.each<[string, string, Partial<TextFit>, number, string[]]>([
    ['a text that fits keeps its size', 'Short', {}, 20, ['Short']],
    ['a longer one shrinks on one line first', 'Sixteen chars ok', {}, 12, ['Sixteen chars ok']],
    [
      'wrapping first keeps the size while the lines allow',
      'Two words wrapped',
      { wrapFirst: true },
      20,
      ['Two words', 'wrapped'],
    ],
    [
      'one too long for a line at the smallest size takes the largest size that holds it in two',
      'Twenty chars exactly then more',
      {},
      11,
      ['Twenty chars', 'exactly then more'],
    ],
  ])('%s', (_, text, change, size, lines) => {
    expect(fitText(text, { ...fit, ...change }, measure)).toEqual({ size, lines });
  });

  it('cuts what no size and no number of lines holds, and says so', () => {
    const fitted = fitText('word '.repeat(40).trim(), fit, measure);
    expect(fitted.size).toBe(10);
    expect(fitted.lines).toHaveLength(2);
    expect(fitted.lines[1].endsWith('...')).toBe(true);
    for (const shown of fitted.lines) expect(measure(shown, 10, true)).toBeLessThanOrEqual(40);
  });
});

describe('certificate page', () => {
  it('places the texts as drawn on the page', () => {
    const marks = certificateMarks(input(), measure);
    expect(texts(marks)).toEqual([
      { text: 'CERTIFICATE OF COMPLETION', y: 43, size: 14 },
      { text: 'Ada Lovelace', y: 73, size: 36 },
      { text: 'has successfully completed', y: 90, size: 14 },
      { text: 'Notes on the Engine', y: 113, size: 28 },
      { text: 'Presented by', y: 138, size: 14 },
      { text: 'Analytical Engines', y: 150, size: 18 },
      { text: 'Instructed by Charles Babbage', y: 163, size: 12 },
      { text: 'March 5, 2025', y: 176, size: 11 },
      { text: 'Powered by Cloverhub', y: 195, size: 9 },
    ]);
  });

  it.each<[string | null]>([[null], [''], ['  ']])('without an instructor (%j) the date moves up', (instructor) => {
    const marks = certificateMarks(input({ instructorName: instructor }), measure);
    expect(texts(marks).some((entry) => entry.text.startsWith('Instructed by'))).toBe(false);
    expect(line(marks, 'March 5, 2025')?.y).toBe(170);
  });

  it('keeps a long title between its heading and the rule under it', () => {
    const title = 'A very long course title about the analytical engine and the notes upon it';
    const marks = certificateMarks(input({ courseTitle: title }), measure);
    const shown = texts(marks).filter((entry) => entry.y > 90 && entry.y < 125);
    expect(shown.map((entry) => entry.text).join(' ')).toBe(title);
    expect(shown.length).toBe(2);
    expect(shown[1].y).toBe(113);
    for (const entry of shown) expect(measure(entry.text, entry.size, true)).toBeLessThanOrEqual(217);
  });

  it('shrinks a long member name to stay inside the frame', () => {
    const name = 'Augusta Ada King, Countess of Lovelace, née Byron';
    const shown = line(certificateMarks(input({ memberName: name }), measure), name)!;
    expect(shown.size).toBeLessThan(36);
    expect(measure(name, shown.size, true)).toBeLessThanOrEqual(257);
  });
});
