import {
  accentTint,
  badgeText,
  communityInitials,
  fallbackGradient,
  memberFigure,
  nameColor,
  plainMemberFigure,
} from './community-look';

describe('community look', () => {
  it.each([
    ['Analytical Engines Club', 'AE'],
    ['harbour', 'H'],
    ['  two   spaces ', 'TS'],
    ['', '?'],
  ])('initials of %j are %s', (name, initials) => {
    expect(communityInitials(name)).toBe(initials);
  });

  it.each([
    [undefined, '', ''],
    [0, '', ''],
    [1, '⭐ Rising Star', '⭐ Rising Star'],
    [24, '⭐ Rising Star', '⭐ Rising Star'],
    [25, '25', '25'],
    [999, '999', '999'],
    [1000, '1K', '1000'],
    [1500, '1.5K', '1500'],
    [2049, '2K', '2049'],
  ])('%s members read %j (plain %j)', (count, figure, plain) => {
    expect(memberFigure(count)).toBe(figure);
    expect(plainMemberFigure(count)).toBe(plain);
  });

  it.each([
    [0, ''],
    [1, '1'],
    [9, '9'],
    [10, '9+'],
  ])('a badge of %i reads %j', (count, text) => {
    expect(badgeText(count)).toBe(text);
  });

  it('chooses colours by the first character, "A" standing for an empty name', () => {
    expect(nameColor('A')).toBe(nameColor(''));
    expect(nameColor('F')).toBe('#89f7fe');
    expect(fallbackGradient('D')).toContain('#fa709a');
  });

  it.each([
    ['#667eea', 'rgba(102, 126, 234, 0.18)'],
    ['linear-gradient(135deg, #43e97b, #38f9d7)', 'rgba(67, 233, 123, 0.18)'],
    ['#fff', 'rgba(255, 255, 255, 0.18)'],
    ['rgb(1, 2, 3)', 'rgba(1, 2, 3, 0.18)'],
    ['teal', null],
  ])('the tint of %s', (color, tint) => {
    expect(accentTint(color, 0.18)).toBe(tint);
  });
});
