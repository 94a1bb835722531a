import { readableInk } from '../../../community/presentation/readable-ink';
import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { NavigationEnd, Router } from '@angular/router';
import { Subscription, filter } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { Notification, NotificationListResult } from '../../../api/records/notification';
import { NotificationService } from '../notification-service';
import { DEFAULT_AVATAR_COLOR, entryFromNotification } from '../notification-entry';
import { pageTimeAgo } from '../notification-time';

/** Notifications asked for at a time. */
export const NOTIFICATIONS_PAGE_SIZE = 20;

const PAGE_PATH = '/app/notifications';

/** What is being fetched: the newest page (replacing the list) or the next older one. */
type Fetch = 'list' | 'more';

/** Every stored notification of the user, newest first, fetched page by page. */
@Component({
  selector: 'app-notifications',
  templateUrl: './notifications-page.html',
  styleUrl: './notifications-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'notifications' },
})
export class NotificationsPage {
  private readonly api = inject(ApiService);
  private readonly notifications = inject(NotificationService);
  private readonly destroyRef = inject(DestroyRef);

  protected readonly items = signal<readonly Notification[]>([]);
  protected readonly hasMore = signal(false);
  protected readonly fetching = signal<Fetch | null>(null);
  /** No list has arrived yet and the last attempt failed. */
  protected readonly firstLoadFailed = signal(false);
  protected readonly defaultColor = DEFAULT_AVATAR_COLOR;
  /** Initials stay readable on light avatar colours. */
  protected readonly ink = readableInk;

  private cursor: string | undefined;
  private loadedOnce = false;
  private request: Subscription | null = null;

  constructor() {
    const router = inject(Router);
    // The navigation that opens the page ends after the page exists; the page already loads
    // for it, so only later arrivals at the page load again.
    const opening = router.currentNavigation()?.id;
    router.events
      .pipe(
        filter((event): event is NavigationEnd => event instanceof NavigationEnd),
        filter((end) => end.id !== opening && end.urlAfterRedirects === PAGE_PATH),
        takeUntilDestroyed(),
      )
      .subscribe(() => this.load());
    this.notifications.navLinkClicked$
      .pipe(
        filter((path) => path === PAGE_PATH),
        takeUntilDestroyed(),
      )
      .subscribe(() => this.load());
    this.destroyRef.onDestroy(() => this.request?.unsubscribe());
    this.load();
  }

  /** Fetches the newest page; it replaces the list, the cursor and whether more exist. */
  protected load(): void {
    this.fetch('list', undefined);
  }

  protected loadMore(): void {
    if (this.fetching() || !this.hasMore()) return;
    this.fetch('more', this.cursor);
  }

  protected markAllAsRead(): void {
    this.api.markAllNotificationsRead().subscribe({
      next: (answer) => {
        if (!answer.success) return console.error('Failed to mark all notifications as read', answer.message);
        this.items.update((list) => list.map((item) => (item.isRead ? item : { ...item, isRead: true })));
        this.notifications.markAllAsRead();
      },
      error: (error: unknown) => console.error('Failed to mark all notifications as read', error),
    });
  }

  /** Marks the item read and opens its source; a failure to tell the service does not hold the user up. */
  protected open(item: Notification): void {
    if (!item.isRead) {
      this.items.update((list) => list.map((other) => (other.id === item.id ? { ...other, isRead: true } : other)));
      this.api.markNotificationRead(item.id).subscribe({ error: () => undefined });
    }
    this.notifications.onNotificationClick(entryFromNotification(item, false));
  }

  protected ago(timestamp: string): string {
    return pageTimeAgo(timestamp);
  }

  private fetch(kind: Fetch, before: string | undefined): void {
    // A newer request wins: a reload drops a page still on its way, so pages never mix.
    this.request?.unsubscribe();
    this.fetching.set(kind);
    this.request = this.api.getNotifications(NOTIFICATIONS_PAGE_SIZE, before).subscribe({
      next: (answer) => (answer.success ? this.take(kind, answer) : this.fail(kind)),
      error: () => this.fail(kind),
    });
  }

  private take(kind: Fetch, answer: NotificationListResult): void {
    const page = answer.notifications ?? [];
    this.items.update((list) => (kind === 'list' ? [...page] : [...list, ...page]));
    this.hasMore.set(answer.hasMore === true);
    this.cursor = answer.nextCursor ?? undefined;
    this.firstLoadFailed.set(false);
    this.fetching.set(null);
    this.loadedOnce = true;
  }

  private fail(kind: Fetch): void {
    this.fetching.set(null);
    if (kind === 'list' && !this.loadedOnce) this.firstLoadFailed.set(true);
  }
}
