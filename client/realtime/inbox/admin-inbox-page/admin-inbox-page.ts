import { ChangeDetectionStrategy, Component, DestroyRef, effect, inject, untracked } from '@angular/core';
import { InboxThread } from '../../../api/records/inbox';
import { ShellState } from '../../../community/shell/shell-state';
import { InboxConversation } from '../conversation/inbox-conversation';
import { InboxAvatar } from '../inbox-avatar';
import { personName } from '../inbox-rules';
import { threadTime } from '../inbox-time';
import { AdminInboxState } from './admin-inbox-state';
import { BroadcastForm } from './broadcast-form';
import { InboxMemberSearch } from './inbox-member-search';
import { InboxSettings } from './inbox-settings';
import { InboxStartPanel } from './inbox-start-panel';

/**
 * The administrators' inbox of the administered community: every member's thread on the left;
 * on the right the open thread, the broadcast form, or the start panel with the inbox's settings.
 */
@Component({
  selector: 'app-admin-inbox',
  imports: [InboxAvatar, InboxConversation, InboxMemberSearch, BroadcastForm, InboxStartPanel],
  providers: [AdminInboxState, InboxSettings],
  templateUrl: './admin-inbox-page.html',
  styleUrls: ['./admin-inbox-page.css', '../inbox-rows.css', '../../chat-room-admin/buttons.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'admin-inbox' },
})
export class AdminInboxPage {
  protected readonly state = inject(AdminInboxState);
  protected readonly settings = inject(InboxSettings);
  private readonly shell = inject(ShellState);
  protected readonly personName = personName;

  constructor() {
    effect(() => {
      const community = this.shell.selectedAdminCommunity();
      untracked(() => {
        this.settings.sync(community);
        this.state.show(community);
      });
    });
    inject(DestroyRef).onDestroy(() => {
      this.state.close();
      this.settings.dispose();
    });
  }

  protected time(thread: InboxThread): string {
    return threadTime(thread.lastMessageAt, this.state.loadedAt());
  }
}
