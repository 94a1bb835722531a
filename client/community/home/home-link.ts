import { HomePayload } from './home-record';
import { TabName, isTabName } from './home-tabs';

/** The query parameters that open a tab; they are removed from the address once read. */
export const LINK_PARAMETERS = ['tab', 'eventsView', 'calYear', 'calMonth'] as const;

/** How the events tab should open when a link names it; the events tab reads it. */
export interface EventsLink {
  readonly view: 'list' | 'month';
  /** The month to show, set only for a month view with a valid year and month (0 to 11). */
  readonly month?: { readonly year: number; readonly month: number };
}

/** What a link asked the page for. */
export interface HomeLink {
  /** A valid tab name, else null. */
  readonly tab: TabName | null;
  readonly events: EventsLink | null;
  /** Some link parameter is in the address and should be removed. */
  readonly present: boolean;
}

/** Read-only access to query parameters, as a route's parameter map gives it. */
export interface QueryReader {
  get(name: string): string | null;
}

// Years beyond four digits are no calendar anyone navigates to; they only come from mangled links.
const MAX_YEAR = 9999;

function wholeNumber(text: string | null, min: number, max: number): number | null {
  if (text === null || !/^\d+$/.test(text)) return null;
  const value = Number(text);
  return value >= min && value <= max ? value : null;
}

/** Reads the tab parameters of an address. */
export function readHomeLink(query: QueryReader): HomeLink {
  const present = LINK_PARAMETERS.some((name) => query.get(name) !== null);
  const raw = query.get('tab');
  const tab = isTabName(raw) ? raw : null;
  return { tab, events: tab === 'events' ? eventsLink(query) : null, present };
}

function eventsLink(query: QueryReader): EventsLink | null {
  const view = query.get('eventsView');
  if (view === 'list') return { view };
  if (view !== 'month') return null;
  const year = wholeNumber(query.get('calYear'), 1, MAX_YEAR);
  const month = wholeNumber(query.get('calMonth'), 0, 11);
  return year !== null && month !== null ? { view, month: { year, month } } : { view };
}

/** What the page knows when a community's payload arrives. */
export interface OpeningFacts {
  readonly home: HomePayload;
  /** The visit came from a link naming a tab, which the page selects itself and which beats the rest. */
  readonly linked: boolean;
  /** The value kept under "community_tab_" + id. */
  readonly storedTab: string | null;
  /** The value kept under "welcome_seen_" + id. */
  readonly welcomeSeen: string | null;
}

/** The tab a loaded community opens on, and whether that is the first showing of its welcome page. */
export interface Opening {
  readonly tab: TabName | null;
  readonly welcome: boolean;
}

/**
 * The tab to open a loaded community on. A linked visit keeps the linked tab; otherwise the
 * welcome page opens once for a viewer who has seen it neither here nor elsewhere, else the
 * stored tab. Null keeps the tab the page already shows. A stored tab this community does not
 * show still opens (its area is then empty), so a tab the owner adds back is found again.
 */
export function openingTab(facts: OpeningFacts): Opening {
  if (facts.linked) return { tab: null, welcome: false };
  const { home } = facts;
  if (home.hasWelcomePages && home.welcomePage && facts.welcomeSeen !== 'true' && !home.hasSeenWelcomePage) {
    return { tab: 'getting-started', welcome: true };
  }
  return { tab: isTabName(facts.storedTab) ? facts.storedTab : null, welcome: false };
}
