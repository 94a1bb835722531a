import { isNearBottom, keepNewest, scrollTopAfterPrepend } from './message-window';
import { stored } from './testing';

describe('message window', () => {
  it.each<[string, number, number, number, number]>([
    ['at the very top, a 2000 px page moves the reader down by 2000', 0, 1000, 3000, 2000],
    ['a few pixels below the top keeps that offset', 40, 1000, 3000, 2040],
    ['an empty page leaves the position alone', 40, 1000, 1000, 40],
  ])('%s', (_, top, oldHeight, newHeight, expected) => {
    expect(scrollTopAfterPrepend(top, oldHeight, newHeight)).toBe(expected);
  });

  it.each<[number, boolean]>([
    [1000 - 600, true],
    [1000 - 600 - 149, true],
    [1000 - 600 - 150, false],
  ])('scrollTop %d of 1000 px in a 600 px pane is near the bottom: %s', (top, near) => {
    expect(isNearBottom(top, 1000, 600)).toBe(near);
  });

  it('keeps the newest messages and points the cursor at the oldest kept', () => {
    const list = [1, 2, 3, 4].map((n) => stored(`m${n}`, n));
    expect(keepNewest(list, 4)).toBeNull();
    expect(keepNewest(list, 2)).toEqual({ list: list.slice(2), cursor: list[2].createdAt });
  });
});
