import { User } from '../api/records/account';
import { isMobileSystem, passwordChangeProblem, pictureProblem } from './account-rules';
import { blockedDay, lastActiveDay, profilePostAge } from './people-dates';
import {
  ProfileForm,
  addressProblem,
  formFromUser,
  isWebAddress,
  profileChanges,
  profileProblem,
  rebaseForm,
  usernameTypingProblem,
} from './profile-fields';
import { profileLinks, shownWebsite } from './profile-links';

const USER: User = {
  id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b',
  email: 'ada@example.com',
  firstName: 'Ada',
  lastName: 'Lovelace',
  username: 'ada',
  bio: 'Engines',
  website: 'https://ada.example',
  location: null,
  twitterHandle: 'ada',
};
const LOADED = formFromUser(USER);
const edit = (changes: Partial<ProfileForm>): ProfileForm => ({ ...LOADED, ...changes });

describe('profile form', () => {
  it('fills every field from the user, empty where the user has nothing, with the default colour', () => {
    expect(LOADED).toMatchObject({ firstName: 'Ada', location: '', displayName: '', profileColor: '#5865f2' });
    expect(LOADED.gitHubHandle).toBe('');
  });

  it.each<[string, Partial<ProfileForm>, object]>([
    ['nothing changed', {}, {}],
    ['only blanks added around a value', { bio: '  Engines ' }, {}],
    ['an edited bio, trimmed', { bio: ' Difference engines ' }, { bio: 'Difference engines' }],
    ['a cleared website', { website: '   ' }, { website: '' }],
    [
      'a new social link and a cleared one',
      { gitHubHandle: 'ada-l', twitterHandle: '' },
      { gitHubHandle: 'ada-l', twitterHandle: '' },
    ],
    ['a new colour', { profileColor: '#eb459e' }, { profileColor: '#eb459e' }],
    ['a renamed user', { firstName: 'Augusta' }, { firstName: 'Augusta' }],
  ])('sends %s as %j', (_case, changes, sent) => {
    expect(profileChanges(LOADED, edit(changes))).toEqual(sent);
  });

  it('takes fresher data only into fields the user has not touched', () => {
    const fresh = formFromUser({ ...USER, bio: 'Changed elsewhere', location: 'London', website: null });
    const typed = edit({ website: 'https://typed.example' });
    expect(rebaseForm(LOADED, typed, fresh)).toEqual({
      ...fresh,
      website: 'https://typed.example',
    });
  });

  it.each<[string, Partial<ProfileForm>, boolean, string | null]>([
    ['a valid form', {}, false, null],
    ['a blank first name', { firstName: '  ' }, false, 'First name and last name are required.'],
    ['a missing last name', { lastName: '' }, false, 'First name and last name are required.'],
    ['no username at all', { username: '' }, false, null],
    [
      'a username of 31 characters',
      { username: 'a'.repeat(31) },
      false,
      'Username must be 3-30 characters: letters, numbers, or underscores.',
    ],
    [
      'a username with a dash',
      { username: 'ada-l' },
      false,
      'Username must be 3-30 characters: letters, numbers, or underscores.',
    ],
    ['a username known to be taken', {}, true, 'Username is already taken.'],
    [
      'a website without a scheme',
      { website: 'ada.example' },
      false,
      'Website must be a web address starting with http:// or https://.',
    ],
    [
      'a script address for LinkedIn',
      { linkedInUrl: 'javascript:alert(1)' },
      false,
      'LinkedIn must be a web address starting with http:// or https://.',
    ],
    ['a handle that looks like no address', { twitterHandle: '@ada' }, false, null],
  ])('%s: %j', (_case, changes, taken, problem) => {
    expect(profileProblem(edit(changes), taken)).toBe(problem);
  });

  it.each([
    ['ab', 'Username must be at least 3 characters'],
    ['a'.repeat(31), 'Username must be 30 characters or less'],
    ['has space', 'Only letters, numbers, and underscores'],
    ['Ada_1', null],
  ])('while typing %j says %j', (value, problem) => {
    expect(usernameTypingProblem(value)).toBe(problem);
  });
});

describe('web addresses', () => {
  it.each([
    ['https://example.com', true],
    ['HTTP://Example.com/path?q=1#top', true],
    ['javascript:alert(1)', false],
    ['JavaScript://example.com/%0Aalert(1)', false],
    ['ftp://example.com', false],
    ['mailto:ada@example.com', false],
    ['example.com', false],
    ['//example.com', false],
    ['https://', false],
    ['https:///path', false],
    ['https://exa mple.com', false],
    ['https://example.com/\n', false],
  ])('%j is a web address: %s', (text, accepted) => {
    expect(isWebAddress(text)).toBe(accepted);
  });

  it('checks only the address fields, and only when they are filled', () => {
    expect(addressProblem('bio', 'javascript:alert(1)')).toBeNull();
    expect(addressProblem('discordUrl', '')).toBeNull();
    expect(addressProblem('discordUrl', 'discord.gg/x')).toBe(
      'Discord must be a web address starting with http:// or https://.',
    );
  });

  it('builds links from handles and keeps only web addresses, in a fixed order', () => {
    expect(
      profileLinks({
        youTubeUrl: 'https://youtube.com/@ada',
        twitterHandle: '@ada',
        facebookUrl: 'javascript:alert(1)',
        gitHubHandle: 'a/../b',
        blueskyHandle: '  ',
      }),
    ).toEqual([
      { field: 'twitterHandle', label: 'X / Twitter', address: 'https://x.com/ada' },
      { field: 'gitHubHandle', label: 'GitHub', address: 'https://github.com/a%2F..%2Fb' },
      { field: 'youTubeUrl', label: 'YouTube', address: 'https://youtube.com/@ada' },
    ]);
  });

  it.each([
    ['https://www.ada.example/', 'ada.example'],
    ['http://ada.example/notes/', 'ada.example/notes'],
    ['https://wwwada.example', 'wwwada.example'],
  ])('shows the web site %j as %j', (address, shown) => {
    expect(shownWebsite(address)).toBe(shown);
  });
});

describe('account rules', () => {
  it.each([
    ['', 'new password', 'new password', 'All password fields are required.'],
    ['old password', 'seven77', 'seven77', 'New password must be at least 8 characters.'],
    ['old password', 'eight888', 'eight889', 'New passwords do not match.'],
    ['old password', 'eight888', 'eight888', null],
  ])('a change from %j to %j confirmed as %j: %j', (current, next, confirm, problem) => {
    expect(passwordChangeProblem(current, next, confirm)).toBe(problem);
  });

  const MIB = 1024 * 1024;
  it.each<[string, number, 'avatar' | 'cover', string | null]>([
    ['image/png', 6 * MIB, 'avatar', 'File size exceeds 5MB limit.'],
    ['image/png', 6 * MIB, 'cover', null],
    ['image/webp', 11 * MIB, 'cover', 'File size exceeds 10MB limit.'],
    ['image/jpg', 5 * MIB, 'avatar', null],
    ['image/svg+xml', 10, 'avatar', 'Invalid file type. Only images are allowed.'],
    ['application/pdf', 10, 'cover', 'Invalid file type. Only images are allowed.'],
  ])('a %s of %i bytes as %s: %j', (type, size, kind, problem) => {
    expect(pictureProblem({ type, size }, kind)).toBe(problem);
  });

  it.each([
    ['iOS', true],
    ['android', true],
    ['Windows', false],
    [null, false],
  ])('the operating system %j is a phone: %s', (system, mobile) => {
    expect(isMobileSystem(system)).toBe(mobile);
  });
});

describe('dates', () => {
  const now = new Date(2026, 2, 20, 9, 0);
  const at = (days: number, hour = 12) => new Date(2026, 2, 20 - days, hour).toISOString();

  it.each([
    [null, 'Unknown'],
    [at(0), 'Today'],
    [at(-1), 'Today'],
    [at(1, 22), 'Yesterday'],
    [at(2), '2 days ago'],
    [at(6), '6 days ago'],
  ])('a session last used at %s was last active %s', (iso, shown) => {
    expect(lastActiveDay(iso, now)).toBe(shown);
  });

  it('writes an older session day in the locale form', () => {
    expect(lastActiveDay(at(7), now)).toBe(new Date(at(7)).toLocaleDateString());
  });

  it.each([
    [at(0), 'today'],
    [at(1), 'yesterday'],
    [at(3), '3d ago'],
    [at(8), 'Mar 12'],
  ])('a block made at %s reads %s', (iso, shown) => {
    expect(blockedDay(iso, now)).toBe(shown);
  });

  it.each([
    [at(0), 'Today'],
    [at(1), 'Yesterday'],
    [at(6), '6d ago'],
    [at(7), '1w ago'],
    [at(29), '4w ago'],
    [at(40), 'Feb 8'],
    [new Date(2025, 2, 1, 12).toISOString(), 'Mar 1'],
  ])('a status post made at %s is %s old', (iso, shown) => {
    expect(profilePostAge(iso, now)).toBe(shown);
  });
});
