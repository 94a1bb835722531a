import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { memberFigure } from '../../../presentation/community-look';
import { CommunityEntry, roleBadge, roleOf } from '../../shell-entries';
import { ShellState } from '../../shell-state';
import { SwitcherMenu, SwitcherOption } from '../switcher-menu/switcher-menu';

/** Names the community in view and switches to another of the user's communities. */
@Component({
  selector: 'app-community-switcher',
  imports: [SwitcherMenu],
  template: `
    <app-switcher-menu
      [(open)]="open"
      [current]="shell.selectedCommunity()"
      caption="Community"
      [options]="options()"
      actionLabel="Explore Communities"
      (choose)="shell.selectCommunity($event)"
      (action)="shell.openExplore()"
    />
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CommunitySwitcher {
  protected readonly shell = inject(ShellState);
  protected readonly open = signal(false);
  protected readonly options = computed<SwitcherOption<CommunityEntry>[]>(() => {
    const currentId = this.shell.selectedCommunity().id;
    const summaries = new Map(this.shell.ownedCommunities().map((community) => [community.id, community]));
    return this.shell
      .communities()
      .filter((entry) => !entry.isHome)
      .map((entry) => ({
        value: entry,
        id: entry.id,
        community: entry,
        badge: roleBadge(roleOf(summaries.get(entry.id))),
        figure: memberFigure(entry.memberCount),
        current: entry.id === currentId,
      }));
  });
}
