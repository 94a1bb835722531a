import { captureReferral } from './capture-referral';

describe('captureReferral', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['/c/my-club', '?ref=ADA', 'ref_my-club', { code: 'ADA', ts: 42 }],
    ['/c/my-club/about', '?x=1&ref=a%20b', 'ref_my-club', { code: 'a b', ts: 42 }],
    ['/c/my-club', '', null, null],
    ['/app/c/my-club', '?ref=ADA', null, null],
  ])('%s%s stores %s', (pathname, search, key, value) => {
    captureReferral({ pathname, search }, localStorage, 42);
    expect(localStorage.length).toBe(key ? 1 : 0);
    if (key) expect(JSON.parse(localStorage.getItem(key)!)).toEqual(value);
  });

  it('ignores a storage that refuses to write', () => {
    const refusing = {
      setItem: () => {
        throw new Error('quota');
      },
    } as unknown as Storage;
    expect(() => captureReferral({ pathname: '/c/x', search: '?ref=y' }, refusing)).not.toThrow();
  });
});
