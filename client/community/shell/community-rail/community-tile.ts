import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { communityInitials, tileBackground } from '../../presentation/community-look';
import { readableInk } from '../../presentation/readable-ink';

/** What a tile draws a community from. */
export interface TileCommunity {
  readonly name: string;
  readonly iconUrl?: string | null;
  readonly bannerColor?: string | null;
}

/** A community's square icon: its image, else its initials on its colour. Decorative: rows carry the name. */
@Component({
  selector: 'app-community-tile',
  templateUrl: './picture-tile.html',
  styleUrl: './picture-tile.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'aria-hidden': 'true' },
})
export class CommunityTile {
  readonly community = input.required<TileCommunity>();

  protected readonly src = computed(() => this.community().iconUrl);
  protected readonly initials = computed(() => communityInitials(this.community().name));
  protected readonly background = computed(() => tileBackground(this.community()));
  protected readonly ink = computed(() => readableInk(this.background()));
}
