import { FALLBACK_GRADIENTS } from '../presentation/community-look';
import { commentAge, shortDate, statusAge } from './post-dates';
import { isGuid } from '../../api/api-path';
import { commentAction, markBackground, postBackLink, profileLink } from './post-rules';

describe('post address rules', () => {
  it.each<[string, boolean]>([
    ['3f2504e0-4f89-11d3-9a0c-0305e82c3301', true],
    ['3F2504E0-4F89-11D3-9A0C-0305E82C3301', true],
    ['3f2504E0-4f89-11D3-9a0c-0305e82C3301', true],
    ['analytical-engines', false],
    ['3f2504e0-4f89-11d3-9a0c-0305e82c33011', false],
    ['{3f2504e0-4f89-11d3-9a0c-0305e82c3301}', false],
    ['3f2504e04f8911d39a0c0305e82c3301', false],
    ['3g2504e0-4f89-11d3-9a0c-0305e82c3301', false],
  ])('%s is an id, so the post is asked for by ids: %s', (value, guid) => {
    expect(isGuid(value)).toBe(guid);
  });

  it.each<[unknown, string | null, object]>([
    ['discover', 'c1', { commands: ['/app'] }],
    [undefined, 'c1', { commands: ['/app/community', 'c1'], queryParams: { tab: 'posts' } }],
    ['community', 'c1', { commands: ['/app/community', 'c1'], queryParams: { tab: 'posts' } }],
    [undefined, null, { commands: ['/app'] }],
  ])('back from %s with community %s', (from, communityId, link) => {
    expect(postBackLink(from, communityId)).toEqual(link);
  });

  it.each<[string | null, string, string[]]>([
    ['ada_l', 'u1', ['/u', 'ada_l']],
    ['', 'u1', ['/user', 'u1']],
    [null, 'u1', ['/user', 'u1']],
  ])('the profile of %s / %s', (username, userId, link) => {
    expect(profileLink(username, userId)).toEqual(link);
  });

  it.each<[string, string | null, string]>([
    ['Analytical Engines', null, FALLBACK_GRADIENTS[65 % 3]],
    ['Bakers', null, FALLBACK_GRADIENTS[0]],
    ['Cyclists', null, FALLBACK_GRADIENTS[1]],
    ['', null, FALLBACK_GRADIENTS[0]],
    ['Bakers', '#123456', '#123456'],
  ])('the mark of "%s" with colour %s', (name, color, background) => {
    expect(markBackground(name, color)).toBe(background);
  });

  it.each<[string, string | null, number | null, 'delete' | 'report' | null]>([
    ['the writer', 'u1', 0, 'delete'],
    ['an administrator', 'u2', 2, 'delete'],
    ['the owner', 'u2', 3, 'delete'],
    ['a paid member', 'u2', 1, 'report'],
    ['a member without a role', 'u2', null, 'report'],
    ['a visitor', null, 3, null],
  ])('on a comment by u1, %s may: %s', (_, viewer, role, action) => {
    expect(commentAction(viewer, 'u1', role)).toBe(action);
  });
});

describe('post dates', () => {
  // A Wednesday afternoon, local time.
  const now = new Date(2025, 2, 12, 15, 0);
  const at = (year: number, month: number, day: number, hour = 9) => new Date(year, month, day, hour).toISOString();

  it.each<[string, string, string, string]>([
    ['a later day', at(2025, 2, 13), 'Just now', 'Today'],
    ['earlier today', at(2025, 2, 12, 0), 'Today', 'Today'],
    ['yesterday late', at(2025, 2, 11, 23), 'Yesterday', 'Yesterday'],
    ['two days back', at(2025, 2, 10), '2d ago', '2d ago'],
    ['six days back', at(2025, 2, 6), '6d ago', '6d ago'],
    ['seven days back', at(2025, 2, 5), 'Mar 5, 2025', 'Mar 5'],
    ['last year', at(2024, 11, 31), 'Dec 31, 2024', 'Dec 31, 2024'],
  ])('%s: a comment says "%s", a status post "%s"', (_, iso, comment, status) => {
    expect(commentAge(iso, now)).toBe(comment);
    expect(statusAge(iso, now)).toBe(status);
  });

  it.each<[string | null, string]>([
    [at(2024, 1, 29), 'Feb 29, 2024'],
    ['not a date', ''],
    [null, ''],
  ])('the short date of %s is "%s", and an unreadable date has no age', (iso, text) => {
    expect(shortDate(iso)).toBe(text);
    if (!text) expect([commentAge(iso, now), statusAge(iso, now)]).toEqual(['', '']);
  });
});
