import { bannerBackground } from './banner-background';

const FALLBACK = 'linear-gradient(135deg, #667eea, #764ba2)';

describe('bannerBackground', () => {
  it.each([
    ['#5865f2', '#5865f2'],
    ['linear-gradient(135deg, #f093fb, #f5576c)', 'linear-gradient(135deg, #f093fb, #f5576c)'],
    ['rgb(10, 20, 30)', 'rgb(10, 20, 30)'],
    ['url(https://tracker.example/p.png)', FALLBACK],
    ['image-set(a 1x)', FALLBACK],
    ['red; position: fixed', FALLBACK],
    ["url('x')", FALLBACK],
    ['', FALLBACK],
    [null, FALLBACK],
  ])('%j is drawn as %j', (value, drawn) => {
    expect(bannerBackground(value, FALLBACK)).toBe(drawn);
  });
});
