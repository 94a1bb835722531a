import { COMMUNITY_TYPES, CommunityDraft, descriptionProgress, draftErrors } from './create-community-rules';

const LONG = 'x'.repeat(100);
const VALID: CommunityDraft = { name: 'Harbour Runners', description: LONG, category: 'Sports', agreed: true };

describe('create community rules', () => {
  it.each<[string, Partial<CommunityDraft>, object]>([
    ['a valid draft', {}, {}],
    ['an empty name', { name: '   ' }, { name: 'Your community needs a name!' }],
    ['a short name', { name: ' ab ' }, { name: 'Name must be at least 3 characters' }],
    ['a name of 50', { name: 'n'.repeat(50) }, {}],
    ['a long name', { name: 'n'.repeat(51) }, { name: 'Name must be under 50 characters' }],
    ['no description', { description: ' ' }, { description: 'Tell the world what your community is about!' }],
    [
      'a description of 99 after trimming',
      { description: ` ${'x'.repeat(99)} ` },
      { description: 'Almost there! Need 1 more characters to paint the full picture.' },
    ],
    ['no type', { category: '' }, { category: 'Please select a community type' }],
    ['no agreement', { agreed: false }, { agreed: 'You must agree to the Creator Agreement to create a community.' }],
    [
      'two faults at once',
      { name: 'ab', description: 'x'.repeat(99) },
      {
        name: 'Name must be at least 3 characters',
        description: 'Almost there! Need 1 more characters to paint the full picture.',
      },
    ],
  ])('%s', (_case, change, errors) => {
    expect(draftErrors({ ...VALID, ...change })).toEqual(errors);
  });

  it.each([
    ['', 0],
    ['x'.repeat(50), 50],
    [LONG + LONG, 100],
  ])('progress of %j', (description, percent) => {
    expect(descriptionProgress(description)).toBe(percent);
  });

  it('offers 23 distinct types ending in Other', () => {
    const names = COMMUNITY_TYPES.map((t) => t.name);
    expect(new Set(names).size).toBe(23);
    expect(names.at(-1)).toBe('Other');
  });
});
