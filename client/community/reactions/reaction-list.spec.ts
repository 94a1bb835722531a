import { ReactionCount } from '../../api/records/post';
import { reactionLook } from './reaction-kinds';
import {
  ReactionIntent,
  ReactionState,
  applyReaction,
  optimisticReaction,
  removeReaction,
  totalReactions,
} from './reaction-list';

const list = (text: string): ReactionCount[] =>
  text
    .split(' ')
    .filter(Boolean)
    .map((pair) => {
      const [emoji, count] = pair.split(':');
      return { emoji, count: Number(count) };
    });

describe('reaction list arithmetic', () => {
  it.each<[string, string, string, string | null, string]>([
    ['moving from the only Heart to ThumbsUp drops Heart', 'Heart:1', 'ThumbsUp', 'Heart', 'ThumbsUp:1'],
    ['a first reaction starts a list', '', 'Wow', null, 'Wow:1'],
    ['a new kind goes to the end', 'Sad:2 Heart:1', 'Laugh', null, 'Sad:2 Heart:1 Laugh:1'],
    ['an existing kind is raised in place', 'Sad:2 Heart:1', 'Sad', null, 'Sad:3 Heart:1'],
    ['moving between shared kinds keeps both', 'Sad:2 Heart:3', 'Heart', 'Sad', 'Sad:1 Heart:4'],
    ['a previous key not in the list changes nothing else', 'Sad:1', 'Heart', 'Angry', 'Sad:1 Heart:1'],
  ])('Apply: %s', (_, before, key, previous, after) => {
    const original = list(before);
    expect(applyReaction(original, key, previous)).toEqual(list(after));
    expect(original).toEqual(list(before));
  });

  it.each<[string, string, string, string]>([
    ['the last of a kind drops the kind', 'Heart:1 Wow:2', 'Heart', 'Wow:2'],
    ['one of several lowers the count', 'Heart:3', 'Heart', 'Heart:2'],
    ['a kind not in the list changes nothing', 'Heart:1', 'Sad', 'Heart:1'],
  ])('Remove: %s', (_, before, key, after) => {
    expect(removeReaction(list(before), key)).toEqual(list(after));
  });

  it.each<[string, number]>([
    ['', 0],
    ['Heart:1', 1],
    ['Heart:3 Wow:2 Angry:1', 6],
  ])('Total of "%s" is %i', (text, total) => {
    expect(totalReactions(list(text))).toBe(total);
  });
});

describe('optimistic reaction', () => {
  it.each<[string, ReactionState, ReactionIntent, ReactionState | null, string | null]>([
    [
      'a first like raises the card count',
      { reactions: [], myReaction: null, likeCount: 4 },
      { kind: 'react', key: 'ThumbsUp' },
      { reactions: list('ThumbsUp:1'), myReaction: 'ThumbsUp', likeCount: 5 },
      'ThumbsUp',
    ],
    [
      'changing the reaction keeps the card count',
      { reactions: list('Heart:2'), myReaction: 'Heart', likeCount: 2 },
      { kind: 'react', key: 'Wow' },
      { reactions: list('Heart:1 Wow:1'), myReaction: 'Wow', likeCount: 2 },
      'Wow',
    ],
    [
      'taking back sends the held key and lowers the count, never below 0',
      { reactions: list('Laugh:1'), myReaction: 'Laugh', likeCount: 0 },
      { kind: 'unreact' },
      { reactions: [], myReaction: null, likeCount: 0 },
      'Laugh',
    ],
    [
      'an item without a card count gets none',
      { reactions: list('Sad:1'), myReaction: 'Sad' },
      { kind: 'unreact' },
      { reactions: [], myReaction: null },
      'Sad',
    ],
    [
      'taking back without a reaction sends nothing',
      { reactions: [], myReaction: null },
      { kind: 'unreact' },
      null,
      null,
    ],
  ])('%s', (_, item, intent, shown, sent) => {
    const change = optimisticReaction(item, intent);
    expect(change?.shown ?? null).toEqual(shown);
    expect(change?.sent ?? null).toBe(sent);
  });

  it.each<[string | null, string, string]>([
    ['Heart', '❤️', 'Love'],
    ['Angry', '😡', 'Angry'],
    ['Party', '👍', 'Like'],
    [null, '👍', 'Like'],
  ])('the key %s is drawn as %s "%s"', (key, icon, label) => {
    expect(reactionLook(key)).toMatchObject({ icon, label });
  });
});
