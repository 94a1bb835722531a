import { EMOJI_CATEGORIES } from './emoji-data';

describe('emoji picker data', () => {
  it('has its five headings in order with their sizes, each emoji once', () => {
    expect(EMOJI_CATEGORIES.map((c) => [c.name, c.emoji.length])).toEqual([
      ['Most Used', 12],
      ['Smileys', 40],
      ['Gestures', 27],
      ['Hearts & Symbols', 32],
      ['Objects', 21],
    ]);
    const all = EMOJI_CATEGORIES.flatMap((c) => c.emoji);
    expect(new Set(all).size).toBe(all.length);
    expect(EMOJI_CATEGORIES[0].emoji.slice(0, 4)).toEqual(['👍', '👎', '❤️', '😂']);
  });
});
