import { VisitTickets } from './visit-tickets';

describe('VisitTickets', () => {
  it('holds a ticket only for the visit that issued it', () => {
    const tickets = new VisitTickets();
    const first = tickets.start('a');
    expect(tickets.holds(first, 'posts')).toBe(true);
    tickets.start('b');
    expect(tickets.holds(first, 'posts')).toBe(false);
    // Coming back to a community is a new visit; answers of the earlier one stay out.
    tickets.start('a');
    expect(tickets.holds(first, 'posts')).toBe(false);
  });

  it('holds a tab ticket only while that tab is shown', () => {
    const tickets = new VisitTickets();
    tickets.start('a');
    const videos = tickets.issue('videos');
    expect(tickets.holds(videos, 'videos')).toBe(true);
    expect(tickets.holds(videos, 'posts')).toBe(false);
  });
});
