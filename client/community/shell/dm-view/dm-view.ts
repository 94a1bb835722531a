import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { DmConversation } from '../../../api/records/direct-message';
import { ConfirmAction, ConfirmDialog } from '../../confirm-dialog/confirm-dialog';
import { NewMessagePicker } from '../new-message-picker/new-message-picker';
import { ChannelPane } from '../room-view/channel-pane';
import { DmAvatar } from '../shell-sidebar/conversation-list/dm-avatar';
import { ShellState } from '../shell-state';

/** Said instead of the input while the user has blocked the other person. */
export const BLOCKED_TEXT = 'You cannot send messages to this user.';

/** The question before blocking someone. */
export function blockQuestion(person: DmConversation['otherUser']): string {
  return (
    `Are you sure you want to block ${person.firstName} ${person.lastName}? They will no longer be able to ` +
    'send you messages. You can unblock them from your profile settings.'
  );
}

/**
 * The open direct-message conversation: who it is with (and blocking them), its messages in the
 * room view's message pane, and the new-message picker while it is open.
 */
@Component({
  selector: 'app-dm-view',
  imports: [ChannelPane, ConfirmDialog, DmAvatar, NewMessagePicker, RouterLink],
  templateUrl: './dm-view.html',
  styleUrls: ['../room-view/view-frame.css', './dm-view.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class DmView {
  protected readonly shell = inject(ShellState);
  protected readonly dm = this.shell.dm;

  protected readonly blockActions: readonly ConfirmAction[] = [{ label: 'Block', value: 'block', style: 'danger' }];
  /** The person whose blocking waits for the user's confirmation. */
  protected readonly confirmBlock = signal<DmConversation['otherUser'] | null>(null);
  protected readonly blockText = computed(() => {
    const person = this.confirmBlock();
    return person ? blockQuestion(person) : '';
  });
  protected readonly blockedText = BLOCKED_TEXT;

  /** "Block" asks first; "Unblock" goes at once. */
  protected toggleBlock(conversation: DmConversation): void {
    if (conversation.isBlocked) this.dm.setBlocked(conversation.otherUser.userId, false);
    else this.confirmBlock.set(conversation.otherUser);
  }

  protected blockConfirmed(): void {
    const person = this.confirmBlock();
    this.confirmBlock.set(null);
    if (person) this.dm.setBlocked(person.userId, true);
  }
}
