import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { DmUser } from '../../../../api/records/direct-message';
import { DEFAULT_PROFILE_COLOR } from '../../../../foundation/session/user';
import { readableInk } from '../../../presentation/readable-ink';

/** The first letters of a person's two names, upper-cased; "?" without either. */
export function personInitials(person: Pick<DmUser, 'firstName' | 'lastName'>): string {
  return `${person.firstName?.charAt(0) ?? ''}${person.lastName?.charAt(0) ?? ''}`.toUpperCase() || '?';
}

/** The round picture of the other person of a conversation: their image, else their initials on their colour. */
@Component({
  selector: 'app-dm-avatar',
  templateUrl: '../../community-rail/picture-tile.html',
  styleUrl: '../../community-rail/picture-tile.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'round', 'aria-hidden': 'true' },
})
export class DmAvatar {
  readonly person = input.required<DmUser>();

  protected readonly src = computed(() => this.person().profileImageUrl);
  protected readonly initials = computed(() => personInitials(this.person()));
  protected readonly background = computed(() => this.person().profileColor || DEFAULT_PROFILE_COLOR);
  protected readonly ink = computed(() => readableInk(this.background()));
}
