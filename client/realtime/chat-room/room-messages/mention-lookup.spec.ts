import { TestBed } from '@angular/core/testing';
import { MENTION_DEBOUNCE_MS, MentionLookup } from './mention-lookup';
import { COMMUNITY, RoomHarness } from './testing';

const MEMBERS = [
  { userId: 'u1', firstName: 'Ada', lastName: 'Lovelace' },
  { userId: 'u2', firstName: 'Alan', lastName: 'Turing' },
];

describe('MentionLookup', () => {
  afterEach(() => vi.useRealTimers());

  it('looks members up once typing pauses, moves within the list and writes the chosen name in once', async () => {
    vi.useFakeTimers();
    const h = new RoomHarness();
    const lookup = TestBed.runInInjectionContext(() => new MentionLookup());
    lookup.changed('hi @A', 5, COMMUNITY);
    lookup.changed('hi @Al', 6, COMMUNITY);
    await vi.advanceTimersByTimeAsync(MENTION_DEBOUNCE_MS);
    const searches = h.backend.match((r) => r.url.endsWith('/members/mentionable'));
    expect(searches.map((r) => r.request.params.get('q'))).toEqual(['Al']);
    searches[0].flush({ success: true, members: MEMBERS });
    expect(lookup.open()).toBe(true);

    for (const [step, expected] of [
      [-1, 0],
      [1, 1],
      [1, 1],
    ]) {
      lookup.move(step);
      expect(lookup.selected()).toBe(expected);
    }
    expect(lookup.choose('hi @Al and', lookup.current()!)).toEqual({ text: 'hi @Alan Turing  and', caret: 16 });
    expect(lookup.open()).toBe(false);
    lookup.changed('@Ala', 4, COMMUNITY);
    lookup.choose('@Ala', MEMBERS[1]);
    expect(lookup.takeMentionedIds()).toEqual(['u2']);
  });

  it('closes without a lookup when the caret leaves the mention', async () => {
    vi.useFakeTimers();
    const h = new RoomHarness();
    const lookup = TestBed.runInInjectionContext(() => new MentionLookup());
    lookup.changed('mail a@b', 8, COMMUNITY);
    await vi.advanceTimersByTimeAsync(MENTION_DEBOUNCE_MS);
    expect(h.backend.match((r) => r.url.endsWith('/members/mentionable'))).toEqual([]);
    expect(lookup.open()).toBe(false);
  });
});
