import { Injectable, computed, signal } from '@angular/core';
import { Observable, Subject } from 'rxjs';
import { NotificationEntry } from './notification-entry';

/**
 * The in-app notification list behind the bell. It only holds entries; the shell fills it
 * from the service and from hub events, and routes the clicks it publishes.
 */
@Injectable({ providedIn: 'root' })
export class NotificationService {
  private readonly entries = signal<readonly NotificationEntry[]>([]);
  private readonly clicked = new Subject<NotificationEntry>();
  private readonly navLinkClicked = new Subject<string>();

  /** The list, newest first as inserted. */
  readonly notifications = this.entries.asReadonly();
  /** Entries not read yet. */
  readonly unreadCount = computed(() => this.entries().filter((entry) => entry.isUnread).length);

  /** Entries whose source the user asked to open. */
  readonly notificationClicked$: Observable<NotificationEntry> = this.clicked.asObservable();
  /** Paths of the top bar's links, published before navigating to them. */
  readonly navLinkClicked$: Observable<string> = this.navLinkClicked.asObservable();

  /** Replaces the whole list. */
  setNotifications(entries: readonly NotificationEntry[]): void {
    this.entries.set([...entries]);
  }

  /** Replaces the entry with the same id in place, else puts the entry at the top. */
  addNotification(entry: NotificationEntry): void {
    this.entries.update((list) => {
      const at = list.findIndex((existing) => existing.id === entry.id);
      if (at < 0) return [entry, ...list];
      const next = [...list];
      next[at] = entry;
      return next;
    });
  }

  /** Clears the unread flag of one entry. */
  markAsRead(id: string): void {
    this.entries.update((list) =>
      list.map((entry) => (entry.id === id && entry.isUnread ? { ...entry, isUnread: false } : entry)),
    );
  }

  /** Clears the unread flag of every entry. */
  markAllAsRead(): void {
    this.entries.update((list) => list.map((entry) => (entry.isUnread ? { ...entry, isUnread: false } : entry)));
  }

  /** Asks the shell to open an entry's source. */
  onNotificationClick(entry: NotificationEntry): void {
    this.clicked.next(entry);
  }

  /** Tells listeners that a top-bar link is being followed. */
  onNavLinkClick(path: string): void {
    this.navLinkClicked.next(path);
  }
}
