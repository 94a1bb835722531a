import { Event as CommunityEvent } from '../../api/records/event';
import { PageHarness } from '../../foundation/testing/page-harness';
import { settings } from '../../foundation/settings/settings';
import { EventViewPage } from './event-view-page';

const C = '11111111-1111-4111-8111-111111111111';
const E = '22222222-2222-4222-8222-222222222222';
const API = settings.apiUrl;
const HOUR = 60 * 60 * 1000;
const DAY = 24 * HOUR;

function event(change: Partial<CommunityEvent> = {}): CommunityEvent {
  return {
    id: E,
    title: 'Engine night',
    description: '<p>Bring <em>punch cards</em></p><script>window.ran = true</script>',
    eventDateUtc: new Date(Date.now() + 3 * DAY + HOUR).toISOString(),
    isFree: false,
    isLocked: false,
    recurrenceType: 2,
    seriesCount: 12,
    createdByName: 'Ada Lovelace',
    ...change,
  };
}

type Page = PageHarness<EventViewPage>;

async function openPage(community = C, eventPart = E, query = ''): Promise<Page> {
  const page = await PageHarness.open(EventViewPage, `/app/community/${community}/event/${eventPart}${query}`);
  page.fixture.componentRef.setInput('id', community);
  page.fixture.componentRef.setInput('eventId', eventPart);
  await page.settle();
  return page;
}

async function opened(shown: CommunityEvent = event(), query = ''): Promise<Page> {
  const page = await openPage(C, E, query);
  page.backend.expectOne(`${API}/community/${C}/events/${E}`).flush({ success: true, event: shown });
  await page.settle();
  return page;
}

const texts = (page: Page, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.replace(/\s+/g, ' ').trim());
const button = (page: Page, name: string) =>
  [...page.element.querySelectorAll<HTMLElement>('button, a')].find(
    (node) => node.textContent?.trim() === name || node.getAttribute('aria-label') === name,
  )!;

describe('EventViewPage', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it.each<[string, string, string, string]>([
    ['two ids', C, E, `${API}/community/${C}/events/${E}`],
    ['two slugs', 'engines', 'engine-night', `${API}/community/by-slug/engines/events/engine-night`],
    ['a community id with an event slug', C, 'engine-night', `${API}/community/by-slug/${C}/events/engine-night`],
  ])('looks the event up by %s', async (_case, community, eventPart, url) => {
    const page = await openPage(community, eventPart);
    expect(page.text('.status')).toBe('Loading event...');
    page.backend.expectOne(url).flush({ success: true, event: event() });
    await page.settle();
    expect(page.text('h1')).toBe('Engine night');
    page.backend.verify();
  });

  it('shows a future repeating event: status, countdown, cards and its cleaned description', async () => {
    const page = await opened();
    expect(texts(page, '.hero app-badge')).toEqual(['This Week', 'Members Only']);
    expect(page.text('.countdown')).toBe('in 3 days');
    expect(texts(page, '.card h2')).toEqual(['Date & Time', 'Access', 'Recurrence', 'Hosted By']);
    expect(texts(page, '.card p').slice(2)).toEqual([
      'Members Only',
      'Requires a paid membership',
      'Repeats weekly',
      '12 events in series',
      'Ada Lovelace',
    ]);
    expect(page.text('.about h2')).toBe('About This Event');
    expect(page.element.querySelector('.about em')?.textContent).toBe('punch cards');
    expect(page.element.querySelector('.about script')).toBeNull();
  });

  it('shows a past single free event without countdown or recurrence', async () => {
    const page = await opened(
      event({
        eventDateUtc: new Date(Date.now() - DAY).toISOString(),
        isFree: true,
        recurrenceType: 0,
        description: '',
        createdByName: null,
      }),
    );
    expect(texts(page, '.hero app-badge')).toEqual(['Past Event', 'Free']);
    expect(page.element.querySelector('.countdown')).toBeNull();
    expect(texts(page, '.card h2')).toEqual(['Date & Time', 'Access']);
    expect(texts(page, '.card p').slice(2)).toEqual(['Free Event', 'Open to all members']);
    expect(page.element.querySelector('.about')).toBeNull();
  });

  it.each<[string, number, object, string]>([
    [
      'an unsuccessful answer with a message',
      200,
      { success: false, message: 'Event was cancelled' },
      'Event was cancelled',
    ],
    ['an unsuccessful answer without one', 200, { success: false }, 'Event not found.'],
    [
      'no access',
      403,
      { message: 'Join first' },
      'You do not have access to this event. A membership upgrade may be required.',
    ],
    ['no such event', 404, { message: 'Gone' }, 'Event not found.'],
    ['a server fault', 500, { message: 'Boom' }, 'Failed to load event. Please try again.'],
  ])('%s replaces the page with its text and a way back', async (_case, status, body, shown) => {
    const page = await openPage();
    page.backend
      .expectOne(`${API}/community/${C}/events/${E}`)
      .flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
    await page.settle();
    expect(page.text('[role="alert"] h1')).toBe(shown);
    expect(button(page, 'Go Back')).toBeTruthy();
  });

  it.each<[string, string, string, object]>([
    ['the arrow, opened without a view', '', 'Back to events', { tab: 'events', eventsView: 'list' }],
    ['"Go Back", opened from the list', '?eventsView=list', 'Go Back', { tab: 'events', eventsView: 'list' }],
    [
      'the breadcrumb, opened from December 2024',
      '?eventsView=month&calYear=2024&calMonth=11',
      'Events',
      { tab: 'events', eventsView: 'month', calYear: '2024', calMonth: '11' },
    ],
  ])('%s returns to the same view of the events tab', async (_case, query, name, params) => {
    const page = await openPage(C, E, query);
    page.backend.expectOne(`${API}/community/${C}/events/${E}`).flush({ success: false });
    await page.settle();
    button(page, name).click();
    await page.settle();
    const url = page.router.parseUrl(page.router.url);
    expect(url.root.children['primary']?.segments.map((segment) => segment.path)).toEqual(['app', 'community', C]);
    expect(url.queryParams).toEqual(params);
  });

  it('copies the public site’s address of the event, not the window’s own origin', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const page = await opened();
    vi.useFakeTimers();
    button(page, 'Copy Link').click();
    await vi.advanceTimersByTimeAsync(0);
    page.fixture.detectChanges();
    expect(writeText).toHaveBeenCalledWith(`${settings.publicSiteOrigin}/app/community/${C}/event/${E}`);
    expect(page.text('.copy')).toBe('Copied!');
    await vi.advanceTimersByTimeAsync(2000);
    page.fixture.detectChanges();
    expect(page.text('.copy')).toBe('Copy Link');
  });
});
