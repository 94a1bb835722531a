import { Corner, draggedSize, enteredSize, storedSide } from './image-size';

describe('image sizes', () => {
  const START = { width: 200, height: 100 };

  it.each([
    ['se', 50, { width: 250, height: 125 }],
    ['ne', 50, { width: 250, height: 125 }],
    ['sw', 50, { width: 150, height: 75 }],
    ['nw', 50, { width: 150, height: 75 }],
    ['nw', -50, { width: 250, height: 125 }],
    ['se', -500, { width: 40, height: 20 }],
    ['sw', 500, { width: 40, height: 20 }],
  ] as const)('dragging the %s corner by %i px gives %j', (corner: Corner, dx, size) => {
    expect(draggedSize(START, corner, dx)).toEqual(size);
  });

  it.each([
    ['a width, in proportion', { width: '200px', height: '100px' }, 'width', 300, { width: '300px', height: '150px' }],
    ['a height, in proportion', { width: '200px', height: '100px' }, 'height', 50, { width: '100px', height: '50px' }],
    ['a width beside a share', { width: '50%', height: null }, 'width', 300, { width: '300px', height: null }],
    ['a height without a known width', { width: null, height: null }, 'height', 80, { width: null, height: '80px' }],
    ['the smallest width', { width: '200px', height: '100px' }, 'width', 40, { width: '40px', height: '20px' }],
    ['the smallest height', { width: null, height: null }, 'height', 10, { width: null, height: '10px' }],
    ['a width below 40', { width: '200px', height: '100px' }, 'width', 39, null],
    ['a height below 10', { width: '200px', height: '100px' }, 'height', 9, null],
    ['a width above 9999', { width: '200px', height: '100px' }, 'width', 10000, null],
    ['no number', { width: '200px', height: '100px' }, 'width', Number.NaN, null],
  ] as const)('takes %s', (_case, current, side, entry, size) => {
    expect(enteredSize(current, side, entry)).toEqual(size);
  });

  it.each([
    ['320', '320px'],
    ['320px', '320px'],
    ['50%', '50%'],
    [' 12.5PX ', '12.5px'],
    ['auto', null],
    ['calc(1px)', null],
    ['', null],
    [null, null],
  ])('reads the stored side %j as %j', (stored, side) => {
    expect(storedSide(stored)).toBe(side);
  });
});
