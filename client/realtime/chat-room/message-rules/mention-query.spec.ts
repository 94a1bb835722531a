import { insertMention, mentionQueryAt } from './mention-query';

const ADA = { firstName: 'Ada', lastName: 'Lovelace' };

describe('mention query', () => {
  it.each([
    ['@', 1, { start: 0, query: '' }],
    ['@Ad', 3, { start: 0, query: 'Ad' }],
    ['hi @Ad', 6, { start: 3, query: 'Ad' }],
    ['hi\n@Ad and more', 6, { start: 3, query: 'Ad' }],
    ['hi @Ada rest', 5, { start: 3, query: 'A' }],
    ['hi @Ada Lo', 10, null],
    ['mail ada@example', 16, null],
    ['no at here', 10, null],
    ['@Ada', 0, null],
  ])('finds in %j at %i: %j', (text, caret, expected) => {
    expect(mentionQueryAt(text, caret)).toEqual(expected);
  });

  it.each([
    ['hi @Ad', { start: 3, query: 'Ad' }, ADA, 'hi @Ada Lovelace ', 17],
    ['@ and more', { start: 0, query: '' }, ADA, '@Ada Lovelace  and more', 14],
    ['@Gr', { start: 0, query: 'Gr' }, { firstName: 'Grace', lastName: ' ' }, '@Grace ', 7],
    ['changed text', { start: 3, query: 'Ad' }, ADA, 'changed text', 12],
  ])('writes into %j at %j the member %j: %j', (text, query, member, written, caret) => {
    expect(insertMention(text, query, member)).toEqual({ text: written, caret });
  });
});
