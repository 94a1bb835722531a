import { TabName } from './home-tabs';

/** What an answer was asked for: a community, one visit of it, and the tab that asked, if any. */
export interface Ticket {
  readonly community: string;
  readonly visit: number;
  readonly tab: TabName | null;
}

/**
 * Tags every request of the home page so that late answers cannot fill the page. The user may
 * switch communities (or reload one) while answers are on their way; an answer for an earlier
 * visit, or for a tab the user has since left, is dropped instead of mixing two communities.
 */
export class VisitTickets {
  private community = '';
  private visit = 0;

  /** Starts a new visit of a community; tickets issued before it no longer hold. */
  start(community: string): Ticket {
    this.community = community;
    this.visit += 1;
    return this.issue();
  }

  /** A ticket for this visit; with a tab, it holds only while that tab is shown. */
  issue(tab: TabName | null = null): Ticket {
    return { community: this.community, visit: this.visit, tab };
  }

  holds(ticket: Ticket, activeTab: TabName): boolean {
    return (
      ticket.community === this.community &&
      ticket.visit === this.visit &&
      (ticket.tab === null || ticket.tab === activeTab)
    );
  }
}
