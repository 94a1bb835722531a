import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { MessageAuthor } from '../../api/records/chat';
import { readableInk } from '../../community/presentation/readable-ink';
import { personInitials } from '../../community/shell/shell-sidebar/conversation-list/dm-avatar';

/** The colour behind a member's initials when the member has chosen none. */
export const INBOX_AVATAR_COLOR = '#6366f1';

/** A member's round picture in the inbox: the image, else the initials on the member's colour. Decorative. */
@Component({
  selector: 'app-inbox-avatar',
  templateUrl: '../../community/shell/community-rail/picture-tile.html',
  styleUrl: '../../community/shell/community-rail/picture-tile.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'round', 'aria-hidden': 'true' },
})
export class InboxAvatar {
  readonly person = input.required<Partial<Omit<MessageAuthor, 'role'>> | null | undefined>();

  protected readonly src = computed(() => this.person()?.profileImageUrl || null);
  protected readonly initials = computed(() =>
    personInitials({ firstName: this.person()?.firstName ?? '', lastName: this.person()?.lastName ?? '' }),
  );
  protected readonly background = computed(() => this.person()?.profileColor || INBOX_AVATAR_COLOR);
  protected readonly ink = computed(() => readableInk(this.background()));
}
