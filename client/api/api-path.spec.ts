import { InvalidPathValueError, apiPath, id, queryParams } from './api-path';

const GUID = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';

describe('apiPath', () => {
  it.each([
    ['my-club', '/community/slug/my-club/home'],
    ['../auth/logout', '/community/slug/..%2Fauth%2Flogout/home'],
    ['a?b#c', '/community/slug/a%3Fb%23c/home'],
    ['x%2Fy', '/community/slug/x%252Fy/home'],
    ['café club', '/community/slug/caf%C3%A9%20club/home'],
  ])('keeps the slug %j in one segment', (slug, expected) => {
    expect(apiPath`/community/slug/${slug}/home`).toBe(expected);
  });

  it.each(['', '.', '..'])('refuses %j as a segment', (slug) => {
    expect(() => apiPath`/community/slug/${slug}/home`).toThrow(InvalidPathValueError);
  });

  it('inserts identifiers as given and refuses anything else', () => {
    expect(apiPath`/community/${id(GUID.toUpperCase())}`).toBe(`/community/${GUID.toUpperCase()}`);
    for (const bad of ['', 'my-club', `${GUID}/../x`, `${GUID}?`, '../']) {
      expect(() => id(bad, 'communityId')).toThrow(InvalidPathValueError);
    }
  });
});

describe('queryParams', () => {
  it('leaves out empty values and encodes the rest as components', () => {
    const params = queryParams([
      ['search', ''],
      ['role', null],
      ['ref_code', 'a b+c&d'],
      ['page', 1],
      ['isBlocked', false],
    ]);
    expect(params.toString()).toBe('ref_code=a%20b%2Bc%26d&page=1&isBlocked=false');
  });
});
