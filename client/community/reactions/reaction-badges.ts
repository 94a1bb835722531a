import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { ReactionCount } from '../../api/records/post';
import { formatMemberCount } from '../presentation/community-look';
import { reactionLook } from './reaction-kinds';

/** One badge per reaction kind with its count, read only. */
@Component({
  selector: 'app-reaction-badges',
  template: `
    @if (badges().length) {
      <ul class="badges" aria-label="Reactions">
        @for (badge of badges(); track badge.key) {
          <li class="badge" [title]="badge.label">
            <span aria-hidden="true">{{ badge.icon }}</span>
            <span class="visually-hidden">{{ badge.label }}</span>
            {{ badge.count }}
          </li>
        }
      </ul>
    }
  `,
  styles: `
    .badges {
      display: flex;
      flex-wrap: wrap;
      gap: 6px;
      margin: 0;
      padding: 0;
      list-style: none;
    }
    .badge {
      display: inline-flex;
      align-items: center;
      gap: 4px;
      padding: 2px 8px;
      border-radius: 999px;
      background: var(--bg-tertiary);
      color: var(--text-secondary);
      font-size: var(--font-size-sm);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ReactionBadges {
  readonly reactions = input<readonly ReactionCount[] | null | undefined>([]);

  protected readonly badges = computed(() =>
    (this.reactions() ?? []).map((entry, index) => {
      const look = reactionLook(entry.emoji);
      // Unknown keys share the like's look, so the raw key keeps them apart in the list.
      return {
        key: `${entry.emoji}-${index}`,
        icon: look.icon,
        label: look.label,
        count: formatMemberCount(entry.count),
      };
    }),
  );
}
