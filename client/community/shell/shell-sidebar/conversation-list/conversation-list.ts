import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { ShellState } from '../../shell-state';
import { conversationTime } from './conversation-time';
import { DmAvatar } from './dm-avatar';

/** The direct-message conversations beside the open one. */
@Component({
  selector: 'app-conversation-list',
  imports: [DmAvatar],
  templateUrl: './conversation-list.html',
  styleUrls: ['../sidebar-list.css', './spinner.css', './conversation-list.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ConversationList {
  protected readonly shell = inject(ShellState);
  protected readonly dm = this.shell.dm;
  protected readonly rows = computed(() => {
    const now = new Date();
    const openId = this.dm.selectedConversation()?.id;
    return this.dm.conversations().map((conversation) => ({
      conversation,
      name: `${conversation.otherUser.firstName} ${conversation.otherUser.lastName}`.trim(),
      time: conversationTime(conversation.lastMessageAt, now),
      open: conversation.id === openId,
    }));
  });
}
