import { Observable } from 'rxjs';
import { Event as CommunityEvent, EventFeedResult } from '../../api/records/event';
import { LoadMoreList } from '../../foundation/infinite-scroll/load-more-list';

/** Asks for one page of a community's events feed. */
export type FeedRequest = (page: number) => Observable<EventFeedResult>;

/** The list view's events: the first page comes with the home payload, further pages as the reader nears the end. */
export class EventsFeed extends LoadMoreList<CommunityEvent, EventFeedResult> {
  readonly events = this.items;

  constructor() {
    super((answer) => answer.events, '[Events] feed page failed:');
  }
}
