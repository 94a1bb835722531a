import { readableInk } from './readable-ink';

describe('readableInk', () => {
  it.each([
    ['#ffffff', '#000000'],
    ['#FFF', '#000000'],
    ['#f6d365', '#000000'],
    ['#43e97b', '#000000'],
    ['#5865f2', '#ffffff'],
    ['#000', '#ffffff'],
    ['#757575', '#ffffff'],
    ['#777777', '#000000'],
    ['linear-gradient(135deg, #43e97b, #38f9d7)', '#000000'],
    ['linear-gradient(135deg, #764ba2, #667eea)', '#ffffff'],
    ['teal', '#ffffff'],
    ['', '#ffffff'],
    [null, '#ffffff'],
  ])('writes on %j in %s', (background, ink) => {
    expect(readableInk(background)).toBe(ink);
  });
});
