import { Subject } from 'rxjs';
import { Event as CommunityEvent, EventFeedResult, EventMonthResult } from '../../api/records/event';
import { EventsTabState } from './events-tab-state';

const NOW = new Date('2025-03-15T12:00:00Z');

function event(id: string): CommunityEvent {
  return { id, title: id, eventDateUtc: '2025-03-20T12:00:00Z', isFree: true, isLocked: false, recurrenceType: 0 };
}

/** A tab whose loads wait until the test answers them. */
function tab() {
  const months: { asked: string; answer: Subject<EventMonthResult> }[] = [];
  const pages: { page: number; answer: Subject<EventFeedResult> }[] = [];
  let visit = 0;
  const state = new EventsTabState(
    {
      month: (year, month) => {
        const answer = new Subject<EventMonthResult>();
        months.push({ asked: `${year}-${month}`, answer });
        return answer;
      },
      feed: (page) => {
        const answer = new Subject<EventFeedResult>();
        pages.push({ page, answer });
        return answer;
      },
      visit: () => {
        const mine = visit;
        return () => mine === visit;
      },
    },
    NOW,
  );
  const answerMonth = (index: number, ids: string[], success = true) =>
    months[index]!.answer.next({ success, events: ids.map(event) });
  return { state, months, pages, answerMonth, leave: () => (visit += 1) };
}

const shownIds = (state: EventsTabState) => state.month.events().map((entry) => entry.id);

describe('events tab: month loads', () => {
  it.each<[string, number[], string[]]>([
    ['answers in order', [0, 1, 2], ['may']],
    ['the shown month answering first', [2, 0, 1], ['may']],
    ['an earlier month answering last', [2, 1, 0], ['may']],
  ])('fast steps load every month and keep the shown one: %s', (_case, order, shown) => {
    const { state, months, answerMonth } = tab();
    state.setView('month');
    state.step(1);
    state.step(1);
    expect(months.map((entry) => entry.asked)).toEqual(['2025-3', '2025-4', '2025-5']);
    const names = ['march', 'april', 'may'];
    for (const index of order) answerMonth(index, [names[index]!]);
    expect(shownIds(state)).toEqual(shown);
    expect(state.month.loading()).toBe(false);
  });

  it('keeps loading until the shown month answers, and a failure keeps what is shown', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { state, months, answerMonth } = tab();
    state.setView('month');
    answerMonth(0, ['march']);
    state.step(-1);
    answerMonth(0, ['stale']);
    expect(state.month.loading()).toBe(true);
    expect(shownIds(state)).toEqual(['march']);
    months[1]!.answer.error(new Error('offline'));
    expect(state.month.loading()).toBe(false);
    expect(shownIds(state)).toEqual(['march']);
    answerMonth(1, ['late']);
    expect(shownIds(state)).toEqual(['march']);
  });

  it('drops answers that arrive after the tab was left', () => {
    const { state, answerMonth, leave } = tab();
    state.setView('month');
    leave();
    answerMonth(0, ['march']);
    expect(shownIds(state)).toEqual([]);
  });

  it('asks for the service’s month numbers across a year end', () => {
    const { state, months } = tab();
    state.follow({ view: 'month', month: { year: 2024, month: 11 } });
    state.step(1);
    expect(months.map((entry) => entry.asked)).toEqual(['2024-12', '2025-1']);
  });
});

describe('events tab: views and days', () => {
  it.each<[string, Parameters<EventsTabState['follow']>[0], string, string[], object]>([
    ['no link', null, 'list', [], { eventsView: 'list' }],
    ['a list link', { view: 'list' }, 'list', [], { eventsView: 'list' }],
    [
      'a month link without a month',
      { view: 'month' },
      'month',
      ['2025-3'],
      { eventsView: 'month', calYear: 2025, calMonth: 2 },
    ],
    [
      'a month link for December 2024',
      { view: 'month', month: { year: 2024, month: 11 } },
      'month',
      ['2024-12'],
      { eventsView: 'month', calYear: 2024, calMonth: 11 },
    ],
  ])('%s opens its view and month and hands them to an event', (_case, link, view, asked, query) => {
    const { state, months } = tab();
    state.open([], 0, link);
    expect(state.view()).toBe(view);
    expect(months.map((entry) => entry.asked)).toEqual(asked);
    expect(state.query()).toEqual(query);
  });

  it('toggles the chosen day and clears it on a step or a change of view', () => {
    const { state } = tab();
    state.setView('month');
    state.chooseDay(5);
    expect(state.selectedDay()).toBe(5);
    state.chooseDay(5);
    expect(state.selectedDay()).toBeNull();
    for (const leave of [() => state.step(1), () => state.setView('list'), () => state.closeDay()]) {
      state.chooseDay(9);
      leave();
      expect(state.selectedDay()).toBeNull();
    }
  });
});

describe('events tab: list pages', () => {
  it('pages on while the feed says more exist, one page at a time, and a failure only ends loading', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { state, pages } = tab();
    state.open([event('a')], 3, null);
    expect(state.feed.hasMore()).toBe(true);
    state.loadMore();
    state.loadMore();
    expect(pages.map((entry) => entry.page)).toEqual([2]);
    pages[0]!.answer.error(new Error('offline'));
    expect(state.feed.loadingMore()).toBe(false);
    state.loadMore();
    pages[1]!.answer.next({ success: true, events: [event('b'), event('c')], hasMore: false });
    expect(state.feed.events().map((entry) => entry.id)).toEqual(['a', 'b', 'c']);
    state.loadMore();
    expect(pages.length).toBe(2);
  });

  it('shows no more to load when the payload holds every event', () => {
    const { state } = tab();
    state.open([event('a'), event('b')], 2, null);
    expect(state.feed.hasMore()).toBe(false);
  });
});
