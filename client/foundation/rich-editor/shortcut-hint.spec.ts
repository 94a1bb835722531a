import { isApplePlatform, withShortcut } from './shortcut-hint';

describe('shortcut hints', () => {
  it.each([
    [{ platform: 'MacIntel' }, true],
    [{ platform: 'iPad' }, true],
    [{ userAgentData: { platform: 'macOS' } }, true],
    [{ platform: '', userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)' }, true],
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64)' }, false],
    [{ platform: 'Win32' }, false],
    [undefined, false],
  ])('takes %j as an Apple system: %s', (info, apple) => {
    expect(isApplePlatform(info)).toBe(apple);
  });

  it.each([
    ['Bold', 'B', true, 'Bold (⌘B)'],
    ['Bold', 'B', false, 'Bold (Ctrl+B)'],
    ['Strikethrough', undefined, true, 'Strikethrough'],
  ])('writes %s with key %s (Apple: %s) as %j', (label, key, apple, tooltip) => {
    expect(withShortcut(label, key, apple)).toBe(tooltip);
  });
});
