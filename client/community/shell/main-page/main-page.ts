import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { RouterOutlet } from '@angular/router';
import { DmState } from '../dm-state';
import { LiveNotifications } from '../../../realtime/notifications/live-notifications';
import { HubSession } from '../hub-session';
import { NotificationRouting } from '../notification-routing';
import { RoomListState } from '../room-list-state';
import { ShellLifecycle } from '../shell-lifecycle';
import { ShellState } from '../shell-state';

/**
 * The signed-in application: top bar, community rail, sidebar and content area around every
 * page under "/app". Its state lives as long as the user stays under "/app".
 */
@Component({
  selector: 'app-main',
  imports: [RouterOutlet],
  templateUrl: './main-page.html',
  styleUrl: './main-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  providers: [ShellState, RoomListState, DmState, HubSession, LiveNotifications, NotificationRouting, ShellLifecycle],
})
export class MainPage {
  protected readonly shell = inject(ShellState);

  constructor() {
    inject(ShellLifecycle).start();
  }
}
