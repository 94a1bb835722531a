import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { DEFAULT_PROFILE_COLOR } from '../../foundation/session/user';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { communityInitials } from '../presentation/community-look';
import { readableInk } from '../presentation/readable-ink';
import { markBackground } from './post-rules';

/**
 * A person's round picture beside what they wrote: their image, else their initials on their
 * colour. Pictures come from records anyone can fill, so only the service's own stored images
 * are loaded. Decorative: the name is always written beside it.
 */
@Component({
  selector: 'app-person-avatar',
  templateUrl: '../shell/community-rail/picture-tile.html',
  styleUrl: '../shell/community-rail/picture-tile.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'round', 'aria-hidden': 'true' },
})
export class PersonAvatar {
  readonly name = input<string | null | undefined>('');
  readonly imageUrl = input<string | null | undefined>(null);
  readonly color = input<string | null | undefined>(null);

  protected readonly src = computed(() => imageSrc(this.imageUrl()));
  protected readonly initials = computed(() => communityInitials(this.name()));
  protected readonly background = computed(() => this.color() || DEFAULT_PROFILE_COLOR);
  protected readonly ink = computed(() => readableInk(this.background()));
}

/** A community's icon, else its initials on its colour or a gradient picked by its name. */
@Component({
  selector: 'app-community-mark',
  templateUrl: '../shell/community-rail/picture-tile.html',
  styleUrl: '../shell/community-rail/picture-tile.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'aria-hidden': 'true' },
})
export class CommunityMark {
  readonly name = input<string | null | undefined>('');
  readonly iconUrl = input<string | null | undefined>(null);
  readonly color = input<string | null | undefined>(null);

  protected readonly src = computed(() => imageSrc(this.iconUrl()));
  protected readonly initials = computed(() => communityInitials(this.name()));
  protected readonly background = computed(() => markBackground(this.name(), this.color()));
  protected readonly ink = computed(() => readableInk(this.background()));
}
