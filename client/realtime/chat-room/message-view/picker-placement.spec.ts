import { pickerPlacement } from './picker-placement';

describe('pickerPlacement', () => {
  it.each<[string, { top: number; bottom: number; right: number }, { top: number; left: number }]>([
    ['above, right edges aligned', { top: 500, bottom: 528, right: 900 }, { top: 132, left: 548 }],
    ['below when the top would pass 8 px', { top: 300, bottom: 328, right: 900 }, { top: 336, left: 548 }],
    ['exactly 8 px from the top stays above', { top: 376, bottom: 404, right: 900 }, { top: 8, left: 548 }],
    ['never left of 8 px', { top: 500, bottom: 528, right: 200 }, { top: 132, left: 8 }],
  ])('%s', (_, button, placed) => {
    expect(pickerPlacement(button)).toEqual(placed);
  });
});
