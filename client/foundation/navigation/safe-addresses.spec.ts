import { isAllowedDeepLinkPath, isSafeReturnUrl } from './safe-addresses';

describe('isSafeReturnUrl', () => {
  it.each([
    ['/app', true],
    ['/app/community/5?x=1', true],
    ['/app?tab=1', true],
    ['/app/', true],
    ['/apple', false],
    ['//evil/app', false],
    ['/app/https://x', false],
    ['/app\\evil.example', false],
    ['/login', false],
    ['https://evil.example/app', false],
    ['app', false],
    ['', false],
    [null, false],
    [undefined, false],
  ])('%j → %s', (address, expected) => {
    expect(isSafeReturnUrl(address)).toBe(expected);
  });
});

describe('isAllowedDeepLinkPath', () => {
  it.each([
    ['/app/notifications', true],
    ['/app', true],
    ['/login', true],
    ['/login?x=1', true],
    ['/loginx', false],
    ['/c/my-club', true],
    ['/c/', true],
    ['/c', false],
    ['/u/jane', true],
    ['/user/42', true],
    ['/blog', true],
    ['/blog/first-post', true],
    ['/blogs', false],
    ['/pricing', false],
    ['/reset-password?token=abc', true],
    ['https://x/app', false],
    ['/app/x//y', true],
    ['//app', false],
    ['/app/a\\b', false],
    ['/app/next?u=http://x', false],
    ['', false],
    [null, false],
  ])('%j → %s', (path, expected) => {
    expect(isAllowedDeepLinkPath(path)).toBe(expected);
  });
});
