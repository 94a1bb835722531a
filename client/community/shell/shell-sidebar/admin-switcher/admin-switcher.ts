import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { Router } from '@angular/router';
import { Community } from '../../../../api/records/community';
import { plainMemberFigure } from '../../../presentation/community-look';
import { adminRoleBadge, roleOf } from '../../shell-entries';
import { CREATE_COMMUNITY_PATH } from '../../shell-routes';
import { ShellState } from '../../shell-state';
import { SwitcherMenu, SwitcherOption } from '../switcher-menu/switcher-menu';

/** Chooses the community the administration area works on. */
@Component({
  selector: 'app-admin-switcher',
  imports: [SwitcherMenu],
  template: `
    <app-switcher-menu
      [(open)]="shell.adminSwitcherOpen"
      [current]="shell.selectedAdminCommunity()"
      caption="Admin Panel"
      [options]="options()"
      actionLabel="Create New Community"
      (choose)="shell.selectAdminCommunity($event)"
      (action)="createCommunity()"
    />
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AdminSwitcher {
  private readonly router = inject(Router);

  protected readonly shell = inject(ShellState);
  protected readonly options = computed<SwitcherOption<Community>[]>(() => {
    const currentId = this.shell.selectedAdminCommunity()?.id;
    return this.shell.adminCommunities().map((community) => ({
      value: community,
      id: community.id,
      community,
      badge: adminRoleBadge(roleOf(community)),
      figure: plainMemberFigure(community.memberCount),
      current: community.id === currentId,
    }));
  });

  protected createCommunity(): void {
    void this.router.navigateByUrl(CREATE_COMMUNITY_PATH);
  }
}
