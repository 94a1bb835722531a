import { TestBed } from '@angular/core/testing';
import { Subject } from 'rxjs';
import { ReactionResult } from '../../api/records/post';
import { ReactionToggle } from './reaction-toggle';

interface Item {
  readonly id: string;
  readonly title: string;
  readonly reactions: readonly { emoji: string; count: number }[];
  readonly myReaction: string | null;
}

const START: Item = { id: 'p1', title: 'First', reactions: [{ emoji: 'Heart', count: 1 }], myReaction: null };

function setUp(signedIn = true) {
  if (signedIn) localStorage.setItem('current_user', JSON.stringify({ id: 'u1', email: 'u1@example.com' }));
  let item: Item | null = START;
  const sent: { key: string; answer: Subject<ReactionResult> }[] = [];
  const toggle = TestBed.runInInjectionContext(
    () =>
      new ReactionToggle<Item, ReactionResult>({
        read: () => item,
        write: (next) => (item = next),
        send: (_, key) => {
          const answer = new Subject<ReactionResult>();
          sent.push({ key, answer });
          return answer;
        },
        adopt: (current, answer) => ({
          ...current,
          reactions: answer.reactions ?? [],
          myReaction: answer.myReaction ?? null,
        }),
      }),
  );
  return {
    toggle,
    sent,
    item: () => item,
    replace: (next: Item | null) => (item = next),
  };
}

describe('ReactionToggle', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it("shows the change at once and then takes the service's counts", () => {
    const { toggle, sent, item } = setUp();
    toggle.toggle({ kind: 'react', key: 'Wow' });
    expect(item()).toMatchObject({
      myReaction: 'Wow',
      reactions: [
        { emoji: 'Heart', count: 1 },
        { emoji: 'Wow', count: 1 },
      ],
    });
    sent[0].answer.next({ success: true, reactions: [{ emoji: 'Wow', count: 7 }], myReaction: 'Wow' });
    expect(item()).toMatchObject({ myReaction: 'Wow', reactions: [{ emoji: 'Wow', count: 7 }] });
  });

  it.each<[string, (answer: Subject<ReactionResult>) => void]>([
    ['a refusal', (answer) => answer.next({ success: false, message: 'No' })],
    ['a failed request', (answer) => answer.error(new Error('offline'))],
  ])('after %s restores the reactions and keeps what changed meanwhile', (_, fail) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { toggle, sent, item, replace } = setUp();
    toggle.toggle({ kind: 'react', key: 'ThumbsUp' });
    replace({ ...item()!, title: 'Renamed' });
    fail(sent[0].answer);
    expect(item()).toEqual({ ...START, title: 'Renamed' });
  });

  it('takes only the answer to the newest change', () => {
    const { toggle, sent, item } = setUp();
    toggle.toggle({ kind: 'react', key: 'Sad' });
    toggle.toggle({ kind: 'react', key: 'Angry' });
    expect(sent.map((entry) => entry.key)).toEqual(['Sad', 'Angry']);
    sent[1].answer.next({ success: true, reactions: [{ emoji: 'Angry', count: 2 }], myReaction: 'Angry' });
    sent[0].answer.next({ success: true, reactions: [{ emoji: 'Sad', count: 9 }], myReaction: 'Sad' });
    expect(item()).toMatchObject({ myReaction: 'Angry', reactions: [{ emoji: 'Angry', count: 2 }] });
  });

  it('leaves an item that replaced the one it was about alone', () => {
    const { toggle, sent, item, replace } = setUp();
    toggle.toggle({ kind: 'react', key: 'Sad' });
    const other: Item = { id: 'p2', title: 'Other', reactions: [], myReaction: null };
    replace(other);
    sent[0].answer.next({ success: false });
    expect(item()).toBe(other);
  });

  it.each<[string, boolean, Item]>([
    ['a visitor who is not signed in', false, START],
    ['a take-back without a reaction', true, START],
  ])('sends nothing for %s', (_, signedIn, start) => {
    const { toggle, sent, item } = setUp(signedIn);
    toggle.toggle(signedIn ? { kind: 'unreact' } : { kind: 'react', key: 'Heart' });
    expect(sent).toEqual([]);
    expect(item()).toBe(start);
  });
});
