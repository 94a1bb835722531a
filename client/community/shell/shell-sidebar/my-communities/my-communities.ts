import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { CommunityTile } from '../../community-rail/community-tile';
import { recentFirst } from '../../shell-entries';
import { ShellState } from '../../shell-state';

/** The user's communities beside the discovery, profile and notification pages, recently opened first. */
@Component({
  selector: 'app-my-communities',
  imports: [CommunityTile],
  template: `
    <section class="section">
      <h2 class="section-title">MY COMMUNITIES</h2>
      @if (entries().length === 0) {
        <p class="empty">No communities yet</p>
      } @else {
        <ul class="items">
          @for (entry of entries(); track entry.id) {
            <li>
              <button type="button" class="item" (click)="shell.selectCommunity(entry)">
                <app-community-tile [community]="entry" />
                <span class="label">{{ entry.name }}</span>
              </button>
            </li>
          }
        </ul>
      }
    </section>
  `,
  styleUrls: ['../sidebar-list.css'],
  styles: `
    app-community-tile {
      --tile-size: 28px;
      --tile-radius: 8px;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class MyCommunities {
  protected readonly shell = inject(ShellState);
  protected readonly entries = computed(() => recentFirst(this.shell.communities(), this.shell.recentCommunityIds()));
}
