import { Component, signal } from '@angular/core';
import { Event as CommunityEvent } from '../../api/records/event';
import { EventsLink } from '../../community/home/home-link';
import { HomePayload } from '../../community/home/home-record';
import { PageHarness } from '../../foundation/testing/page-harness';
import { settings } from '../../foundation/settings/settings';
import { EventsTab } from './events-tab';

const C = '11111111-1111-4111-8111-111111111111';
const MONTH_URL = `${settings.apiUrl}/community/${C}/events/month`;
const DAY = 24 * 60 * 60 * 1000;

function event(id: string, iso: string, change: Partial<CommunityEvent> = {}): CommunityEvent {
  return { id, title: `Event ${id}`, eventDateUtc: iso, isFree: true, isLocked: false, recurrenceType: 0, ...change };
}

@Component({
  imports: [EventsTab],
  template: `<app-events-tab [home]="home()" [link]="link()" (locked)="lockedClicks = lockedClicks + 1" />`,
})
class Host {
  readonly home = signal<HomePayload>({ id: C, name: 'Analytical Engines', events: [], eventCount: 0 } as HomePayload);
  readonly link = signal<EventsLink | null>(null);
  lockedClicks = 0;
}

type Page = PageHarness<Host>;

async function openTab(events: CommunityEvent[], link: EventsLink | null = null): Promise<Page> {
  const page = await PageHarness.open(Host, `/app/community/${C}`);
  page.fixture.componentInstance.home.set({
    id: C,
    name: 'Analytical Engines',
    events,
    eventCount: events.length,
  } as HomePayload);
  page.fixture.componentInstance.link.set(link);
  await page.settle();
  return page;
}

async function answerMonth(page: Page, year: number, month: number, events: CommunityEvent[]): Promise<void> {
  page.backend
    .expectOne(
      (request) =>
        request.url === MONTH_URL &&
        request.params.get('year') === `${year}` &&
        request.params.get('month') === `${month}`,
    )
    .flush({ success: true, events });
  await page.settle();
}

const texts = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.replace(/\s+/g, ' ').trim());
const press = async (page: Page, name: string) => {
  const target = [...page.element.querySelectorAll<HTMLElement>('button')].find(
    (node) => node.textContent?.trim() === name || node.getAttribute('aria-label') === name,
  )!;
  target.click();
  await page.settle();
};
const address = (page: Page) => page.router.url;

describe('EventsTab', () => {
  it('lists the payload’s events; an open one leads to its page, a locked one to the plans', async () => {
    const soon = new Date(Date.now() + 3 * DAY).toISOString();
    const page = await openTab([
      event('a', soon, { recurrenceType: 2 }),
      event('b', soon, { isFree: false, isLocked: true }),
    ]);
    expect(texts(page, 'app-event-card .title')).toEqual(['Event a', 'Event b']);
    const badges = [...page.element.querySelectorAll('app-event-card')].map((card) =>
      [...card.querySelectorAll('app-badge')].map((badge) => badge.textContent?.trim()),
    );
    expect(badges).toEqual([
      ['Free', 'Weekly'],
      ['Members Only', 'Upgrade Required'],
    ]);
    page.element.querySelectorAll<HTMLButtonElement>('app-event-card button')[1]!.click();
    await page.settle();
    expect(page.fixture.componentInstance.lockedClicks).toBe(1);
    expect(address(page)).toBe(`/app/community/${C}`);
    page.element.querySelector<HTMLButtonElement>('app-event-card button')!.click();
    await page.settle();
    expect(address(page)).toBe(`/app/community/${C}/event/a?eventsView=list`);
  });

  it('opens the linked month, lays out its days and opens a day’s events with the way back to that month', async () => {
    const page = await openTab([], { view: 'month', month: { year: 2024, month: 11 } });
    expect(page.text('app-events-month h2')).toBe('December 2024');
    await answerMonth(page, 2024, 12, [
      event('x', '2024-12-20T12:00:00Z'),
      event('y', '2024-12-20T13:00:00Z'),
      event('z', '2024-12-20T14:00:00Z'),
    ]);
    expect(page.element.querySelectorAll('.cell.empty').length).toBe(0);
    expect(page.element.querySelectorAll('button.cell').length).toBe(31);
    const busy = page.element.querySelectorAll('button.cell')[19]!;
    expect([...busy.querySelectorAll('.entry')].map((node) => node.textContent)).toEqual(['Event x', 'Event y']);
    expect(busy.querySelector('.more')?.textContent).toBe('+1 more');

    (busy as HTMLButtonElement).click();
    await page.settle();
    expect(page.text('[role="dialog"] h2')).toBe('December 20, 2024');
    expect(texts(page, '[role="dialog"] app-event-card .title')).toEqual(['Event x', 'Event y', 'Event z']);
    page.element.querySelector<HTMLButtonElement>('[role="dialog"] app-event-card button')!.click();
    await page.settle();
    expect(address(page)).toBe(`/app/community/${C}/event/x?eventsView=month&calYear=2024&calMonth=11`);
  });

  it('shows an empty day as such and closes its panel', async () => {
    const page = await openTab([], { view: 'month', month: { year: 2025, month: 2 } });
    await answerMonth(page, 2025, 3, []);
    expect(page.element.querySelectorAll('.cell.empty').length).toBe(6);
    page.element.querySelectorAll<HTMLButtonElement>('button.cell')[4]!.click();
    await page.settle();
    expect(page.text('[role="dialog"] h2')).toBe('March 5, 2025');
    expect(page.text('[role="dialog"] .none')).toBe('No events on this day.');
    await press(page, 'Close');
    expect(page.element.querySelector('[role="dialog"]')).toBeNull();
  });

  it('switches to the month view and steps back, loading each month shown', async () => {
    const page = await openTab([event('a', new Date().toISOString())]);
    await press(page, 'Month');
    const now = new Date();
    await answerMonth(page, now.getFullYear(), now.getMonth() + 1, []);
    await press(page, 'Previous month');
    const before = new Date(now.getFullYear(), now.getMonth() - 1, 1);
    await answerMonth(page, before.getFullYear(), before.getMonth() + 1, []);
    await press(page, 'List');
    expect(texts(page, 'app-event-card .title')).toEqual(['Event a']);
    page.backend.verify();
  });

  it('follows a new link while it is shown', async () => {
    const page = await openTab([]);
    expect(page.element.querySelector('app-events-month')).toBeNull();
    page.fixture.componentInstance.link.set({ view: 'month', month: { year: 2025, month: 0 } });
    await page.settle();
    expect(page.text('app-events-month h2')).toBe('January 2025');
    await answerMonth(page, 2025, 1, []);
  });
});
