import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { InboxMember } from '../inbox-rules';
import { MemberLookup } from '../member-lookup';
import { AdminInboxState } from './admin-inbox-state';
import { InboxSettings } from './inbox-settings';
import { MemberResults } from './member-results';

/** Members shown by the search box. */
export const SEARCH_PAGE_SIZE = 15;
/** How long the drop-down stays after focus leaves the search, so that a click on it still lands. */
export const HIDE_DELAY_MS = 200;

/**
 * The left panel's search for any member to write to. Its drop-down stays while focus is in the
 * field or in the drop-down, so that Tab reaches the members; Escape closes it.
 */
@Component({
  selector: 'app-inbox-member-search',
  imports: [MemberResults],
  templateUrl: './inbox-member-search.html',
  styleUrls: ['./inbox-member-search.css', '../inbox-fields.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class InboxMemberSearch {
  protected readonly state = inject(AdminInboxState);
  protected readonly settings = inject(InboxSettings);
  protected readonly lookup = new MemberLookup(inject(ApiService), SEARCH_PAGE_SIZE);
  protected readonly open = signal(false);
  private hideTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    inject(DestroyRef).onDestroy(() => {
      clearTimeout(this.hideTimer);
      this.lookup.clear();
    });
  }

  protected typed(event: Event): void {
    const text = (event.target as HTMLInputElement).value;
    this.state.search.set(text);
    if (!text.trim()) {
      this.open.set(false);
      this.lookup.clear();
      this.state.loadThreads(false);
      return;
    }
    this.open.set(true);
    this.lookup.typed(this.state.communityId(), text);
  }

  protected searchNow(event: Event): void {
    event.preventDefault();
    const text = this.state.search();
    if (!text.trim()) return;
    this.open.set(true);
    this.lookup.now(this.state.communityId(), text);
  }

  protected choose(member: InboxMember): void {
    this.hide();
    this.state.choose(member);
  }

  protected hide(): void {
    clearTimeout(this.hideTimer);
    this.open.set(false);
    this.lookup.clear();
  }

  protected focusLeft(event: FocusEvent): void {
    const host = event.currentTarget as HTMLElement;
    if (event.relatedTarget instanceof Node && host.contains(event.relatedTarget)) return;
    clearTimeout(this.hideTimer);
    this.hideTimer = setTimeout(() => this.open.set(false), HIDE_DELAY_MS);
  }

  protected focusCame(): void {
    clearTimeout(this.hideTimer);
  }
}
