import { fileKind } from './file-kind';
import { byteSize, clockDuration, countOf, viewCountText } from './media-format';
import { openingPodcast, placeholders, toLoad } from './tab-rules';

describe('media formats', () => {
  it.each([
    [0, '0 B'],
    [null, '0 B'],
    [-5, '0 B'],
    [1, '1 B'],
    [1000, '1000 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1024 * 1024 - 1, '1024.0 KB'],
    [1024 * 1024, '1.0 MB'],
    [5.25 * 1024 ** 3, '5.3 GB'],
    [3 * 1024 ** 4, '3072.0 GB'],
  ])('writes %s bytes as %j', (bytes, text) => {
    expect(byteSize(bytes)).toBe(text);
  });

  // The whole seconds are taken once: rounding minutes and seconds apart gave "0:60" and "1:60".
  it.each([
    [0, '0:00'],
    [null, '0:00'],
    [Number.NaN, '0:00'],
    [-3, '0:00'],
    [9.99, '0:09'],
    [59.7, '0:59'],
    [60, '1:00'],
    [119.6, '1:59'],
    [754.2, '12:34'],
    [3599.9, '59:59'],
    [3600, '60:00'],
    [3725, '62:05'],
  ])('writes %s seconds as %j', (seconds, text) => {
    expect(clockDuration(seconds)).toBe(text);
  });

  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1.0K'],
    [1500, '1.5K'],
    [9999, '10.0K'],
    [12345, '12K'],
    [999_999, '999K'],
    [1_500_000, '1.5M'],
  ])('writes %i views as %j', (count, text) => {
    expect(viewCountText(count)).toBe(text);
  });

  it.each([
    [0, '0 files'],
    [1, '1 file'],
    [2, '2 files'],
  ])('counts %i as %j', (count, text) => {
    expect(countOf(count, 'file')).toBe(text);
  });
});

describe('file kinds', () => {
  it.each([
    ['image/png', 'image'],
    ['application/pdf', 'pdf'],
    ['video/mp4', 'video'],
    ['audio/mpeg', 'audio'],
    ['application/zip', 'archive'],
    ['application/x-7z-compressed', 'archive'],
    ['text/csv', 'spreadsheet'],
    ['application/vnd.ms-excel', 'spreadsheet'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'spreadsheet'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'document'],
    ['application/msword', 'document'],
    ['text/plain', 'text'],
    ['TEXT/HTML', 'text'],
    ['application/octet-stream', 'file'],
    ['', 'file'],
    [null, 'file'],
  ])('takes %j for a %s', (type, kind) => {
    expect(fileKind(type)).toBe(kind);
  });
});

describe('tab loading rules', () => {
  it.each([
    [9, 6, 6],
    [6, 6, 6],
    [2, 6, 2],
    [0, 6, 0],
    [null, 4, 0],
    [7, 4, 4],
  ])('draws %s items as placeholders up to %i: %i', (count, max, shown) => {
    expect(placeholders(count, max)).toHaveLength(shown);
  });

  it('asks only for unlocked containers that are neither held nor on their way', () => {
    const categories = [{ id: 'a' }, { id: 'b', isLocked: true }, { id: 'c' }, { id: 'd' }];
    expect(toLoad(categories, new Set(['a']), new Set(['d'])).map((c) => c.id)).toEqual(['c']);
  });

  it.each([
    ['the only podcast, chosen or not', ['p1'], null, 'p1'],
    ['none among several until one is chosen', ['p1', 'p2'], null, null],
    ['the one chosen earlier in the visit', ['p1', 'p2'], 'p2', 'p2'],
    ['none when the choice is gone', ['p1', 'p2'], 'p9', null],
    ['none without podcasts', [], 'p1', null],
  ])('opens on %s', (_, ids, chosen, opening) => {
    expect(
      openingPodcast(
        ids.map((id) => ({ id })),
        chosen,
      ),
    ).toBe(opening);
  });
});
