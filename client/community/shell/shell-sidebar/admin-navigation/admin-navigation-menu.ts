import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { toSignal } from '@angular/core/rxjs-interop';
import { NavigationEnd, Router, RouterLink } from '@angular/router';
import { filter, map } from 'rxjs';
import { ShellState } from '../../shell-state';
import { ADMIN_INBOX_ROUTE, adminSections } from './admin-navigation';

/** The administration area's sidebar menu, section by section. */
@Component({
  selector: 'app-admin-navigation-menu',
  imports: [RouterLink],
  templateUrl: './admin-navigation-menu.html',
  styleUrls: ['../sidebar-list.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AdminNavigationMenu {
  private readonly router = inject(Router);

  protected readonly shell = inject(ShellState);
  protected readonly inboxRoute = ADMIN_INBOX_ROUTE;
  protected readonly sections = computed(() => adminSections(this.shell.selectedAdminCommunity()));
  protected readonly url = toSignal(
    this.router.events.pipe(
      filter((event) => event instanceof NavigationEnd),
      map(() => this.router.url),
    ),
    { initialValue: this.router.url },
  );
}
