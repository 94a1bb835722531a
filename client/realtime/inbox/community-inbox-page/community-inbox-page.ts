import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  computed,
  effect,
  inject,
  signal,
  untracked,
} from '@angular/core';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { ActivatedRoute } from '@angular/router';
import { ShellState } from '../../../community/shell/shell-state';
import { InboxConversation } from '../conversation/inbox-conversation';
import { DEFAULT_INBOX_LABEL } from '../inbox-rules';
import { CommunityInboxState } from './community-inbox-state';

/** A member's private conversation with the administrators of a community. */
@Component({
  selector: 'app-community-inbox',
  imports: [InboxConversation],
  providers: [CommunityInboxState],
  templateUrl: './community-inbox-page.html',
  styleUrl: './community-inbox-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'community-inbox' },
})
export class CommunityInboxPage {
  protected readonly state = inject(CommunityInboxState);
  private readonly shell = inject(ShellState);
  private readonly communityId = signal('');

  protected readonly label = computed(() => {
    const label = this.shell.communityHomeData()?.supportInboxLabel;
    return (typeof label === 'string' && label.trim()) || DEFAULT_INBOX_LABEL;
  });

  constructor() {
    inject(ActivatedRoute)
      .paramMap.pipe(takeUntilDestroyed())
      .subscribe((params) => {
        const communityId = params.get('id') ?? '';
        this.communityId.set(communityId);
        this.state.open(communityId);
      });
    // The dot on the sidebar's entry points here; while the thread is on screen, and read by
    // being on screen, it has nothing left to point at.
    effect(() => {
      const unread = this.shell.inboxMemberHasUnread();
      if (unread && this.shell.selectedCommunity().id === this.communityId()) {
        untracked(() => this.shell.inboxMemberHasUnread.set(false));
      }
    });
    inject(DestroyRef).onDestroy(() => this.state.close());
  }
}
