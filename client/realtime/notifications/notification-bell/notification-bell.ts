import { readableInk } from '../../../community/presentation/readable-ink';
import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { Router } from '@angular/router';
import { ApiService } from '../../../api/api-service';
import { badgeText } from '../../../community/presentation/community-look';
import { DEFAULT_AVATAR_COLOR, NotificationEntry } from '../notification-entry';
import { NotificationService } from '../notification-service';
import { bellTimeAgo } from '../notification-time';
import { DropDown } from './drop-down';

/** How many entries the drop-down lists; the notifications page has the rest. */
const SHOWN_ENTRIES = 5;
const NOTIFICATIONS_PAGE = '/app/notifications';

/** The top bar's bell: the unread count, and a drop-down with the newest entries. */
@Component({
  selector: 'app-notification-bell',
  templateUrl: './notification-bell.html',
  styleUrls: ['./drop-down.css', './notification-bell.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [DropDown],
})
export class NotificationBell {
  private readonly notifications = inject(NotificationService);
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);

  protected readonly dropDown = inject(DropDown);
  protected readonly unread = this.notifications.unreadCount;
  protected readonly badge = computed(() => badgeText(this.unread()));
  protected readonly label = computed(() =>
    this.unread() > 0 ? `Notifications, ${this.unread()} unread` : 'Notifications',
  );
  protected readonly entries = computed(() => this.notifications.notifications().slice(0, SHOWN_ENTRIES));
  protected readonly defaultColor = DEFAULT_AVATAR_COLOR;
  /** Initials stay readable on light avatar colours. */
  protected readonly ink = readableInk;
  protected readonly timeAgo = bellTimeAgo;

  /** Clears the list's unread flags at once; the service is told afterwards. */
  protected markAllRead(): void {
    this.notifications.markAllAsRead();
    this.api.markAllNotificationsRead().subscribe({
      next: (answer) => {
        if (!answer.success) console.error('Failed to mark all notifications as read', answer.message);
      },
      error: (error: unknown) => console.error('Failed to mark all notifications as read', error),
    });
  }

  protected open(entry: NotificationEntry): void {
    this.dropDown.close();
    this.notifications.onNotificationClick(entry);
  }

  protected viewAll(): void {
    this.dropDown.close();
    this.notifications.onNavLinkClick(NOTIFICATIONS_PAGE);
    void this.router.navigateByUrl(NOTIFICATIONS_PAGE);
  }
}
