import { DestroyRef, Injectable, inject } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { AuthService } from '../../foundation/session/auth-service';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { ChatService } from '../chat-service/chat-service';
import { NotificationService } from './notification-service';
import { NotificationEntry, entryFromNotification } from './notification-entry';
import { chatRoomEntry, inboxEntry, mentionEntry } from './notification-rules';

/**
 * System notifications remembered for their clicks. The desktop keeps only a handful on screen,
 * so older ones are hardly ever clicked and need not be kept for a whole session.
 */
export const REMEMBERED_SYSTEM_NOTIFICATIONS = 100;

/**
 * Feeds the notification list while the signed-in shell is open: hub events become entries
 * (and system notifications while the window is in the background), and the stored list of
 * the service can be fetched again. The shell provides it, so that it lives as long as the
 * shell does.
 */
@Injectable()
export class LiveNotifications {
  private readonly chat = inject(ChatService);
  private readonly list = inject(NotificationService);
  private readonly bridge = inject(DesktopBridgeService);
  private readonly auth = inject(AuthService);
  private readonly api = inject(ApiService);

  private events: Subscription | null = null;

  /** Tells whether a room is open in front of the user; the shell sets it. */
  isRoomOnScreen: (roomId: string) => boolean = () => false;
  private refresh: Subscription | null = null;
  // Mention ids carry their arrival time; two mentions in one millisecond would share an id and
  // the second would overwrite the first, so the clock is never allowed to stand still.
  private lastMentionAt = 0;
  // A refill from the service drops live entries from the list, yet their system notifications
  // may still be clicked; these are the entries behind them, by tag, oldest first.
  private readonly shown = new Map<string, NotificationEntry>();

  constructor() {
    inject(DestroyRef).onDestroy(() => {
      this.disconnect();
      this.refresh?.unsubscribe();
    });
  }

  /** Starts turning hub events into entries; a second call while connected does nothing. */
  connect(): void {
    if (this.events) return;
    const userId = () => this.auth.user()?.id;
    const events = new Subscription();
    events.add(
      this.chat.chatRoomNotification$.subscribe((event) => {
        // The room on screen shows the message itself; an entry for it would only be noise.
        if (!this.isRoomOnScreen(event.roomId)) this.raiseIfAny(chatRoomEntry(event, this.list.notifications()));
      }),
    );
    events.add(
      this.chat.mentionNotification$.subscribe((event) => this.raise(mentionEntry(event, this.mentionTime()))),
    );
    events.add(
      this.chat.inboxMessageReceived$.subscribe((message) => this.raiseIfAny(inboxEntry(message, userId(), 'thread'))),
    );
    events.add(
      this.chat.inboxBroadcastReceived$.subscribe((message) =>
        this.raiseIfAny(inboxEntry(message, userId(), 'broadcast')),
      ),
    );
    this.events = events;
  }

  /** Stops listening to the hub. */
  disconnect(): void {
    this.events?.unsubscribe();
    this.events = null;
  }

  /** Lists an entry and shows it as a system notification whose click names the entry. */
  raise(entry: NotificationEntry): void {
    this.list.addNotification(entry);
    this.remember(entry);
    void this.bridge.sendNotification(entry.title, entry.message ?? '', entry.id);
  }

  /** The entry behind a system notification raised here, by its tag. */
  raised(tag: string): NotificationEntry | undefined {
    return this.shown.get(tag);
  }

  /**
   * Replaces the list with the service's newest page. A failure keeps the list as it is: an
   * empty list would read as "nothing new", which the user cannot tell from a lost request.
   */
  refreshFromService(): void {
    // Only the newest request may fill the list, so an older answer arriving late is dropped.
    this.refresh?.unsubscribe();
    this.refresh = this.api.getNotifications().subscribe({
      next: (answer) => {
        if (answer.success && answer.notifications) {
          this.list.setNotifications(answer.notifications.map((notification) => entryFromNotification(notification)));
        }
      },
      error: () => undefined,
    });
  }

  private raiseIfAny(entry: NotificationEntry | null): void {
    if (entry) this.raise(entry);
  }

  private remember(entry: NotificationEntry): void {
    this.shown.delete(entry.id);
    this.shown.set(entry.id, entry);
    if (this.shown.size > REMEMBERED_SYSTEM_NOTIFICATIONS) this.shown.delete(this.shown.keys().next().value!);
  }

  private mentionTime(): Date {
    this.lastMentionAt = Math.max(Date.now(), this.lastMentionAt + 1);
    return new Date(this.lastMentionAt);
  }
}
