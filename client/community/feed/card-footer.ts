import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { ReactionCount } from '../../api/records/post';
import { ReactionPicker } from '../reactions/reaction-picker';
import { totalReactions } from '../reactions/reaction-list';
import { commentCountText, engagementBadges } from './feed-rules';

/**
 * The bottom of a feed card: the engagement line (reaction badges and the comment count that
 * opens the comments) when there is something to count, then the reaction picker and "Comment".
 */
@Component({
  selector: 'app-card-footer',
  imports: [ReactionPicker],
  templateUrl: './card-footer.html',
  styleUrl: './card-footer.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CardFooter {
  readonly reactions = input<readonly ReactionCount[] | null | undefined>([]);
  readonly myReaction = input<string | null | undefined>(null);
  readonly commentCount = input<number | null | undefined>(0);
  /** Whether the post takes comments; without them neither the count nor "Comment" is offered. */
  readonly commentsEnabled = input(true);
  /** Whether the comment panel is open, for the buttons' expanded state. */
  readonly commentsOpen = input(false);
  readonly react = output<string>();
  readonly unreact = output<void>();
  readonly toggleComments = output<void>();

  protected readonly badges = computed(() => engagementBadges(this.reactions()));
  protected readonly comments = computed(() => (this.commentsEnabled() ? (this.commentCount() ?? 0) : 0));
  protected readonly commentText = computed(() => commentCountText(this.comments()));
  protected readonly engaged = computed(() => totalReactions(this.reactions()) > 0 || this.comments() > 0);
}
