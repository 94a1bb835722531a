import { DOCUMENT } from '@angular/common';
import { DestroyRef, Injectable, effect, inject } from '@angular/core';
import { ActivatedRoute, NavigationEnd, Router } from '@angular/router';
import { Subscription, filter } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { ChatMessage } from '../../api/records/chat';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { AuthService } from '../../foundation/session/auth-service';
import { DIRECT_MESSAGE_COMMUNITY } from '../../realtime/chat-room/room-messages/message-channel';
import { RoomMessagesState } from '../../realtime/chat-room/room-messages/room-messages-state';
import { ChatService } from '../../realtime/chat-service/chat-service';
import { LiveNotifications } from '../../realtime/notifications/live-notifications';
import { directMessageEntry } from '../../realtime/notifications/notification-rules';
import { NotificationService } from '../../realtime/notifications/notification-service';
import { HubSession } from './hub-session';
import { NotificationRouting } from './notification-routing';
import { ShellState } from './shell-state';

const PRODUCT_NAME = 'Cloverhub';

/** Entering and leaving the shell: what starts with it, what it listens to, what it tears down. */
@Injectable()
export class ShellLifecycle {
  private readonly shell = inject(ShellState);
  private readonly router = inject(Router);
  private readonly route = inject(ActivatedRoute);
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private readonly chat = inject(ChatService);
  private readonly bridge = inject(DesktopBridgeService);
  private readonly hub = inject(HubSession);
  private readonly live = inject(LiveNotifications);
  private readonly notifications = inject(NotificationService);
  private readonly routing = inject(NotificationRouting);
  private readonly roomMessages = inject(RoomMessagesState);
  private readonly document = inject(DOCUMENT);
  private readonly destroyRef = inject(DestroyRef);
  private readonly subscriptions = new Subscription();
  private readonly stopHub = () => this.chat.stop();

  /** Runs the shell's start-up, in the order the rest relies on. */
  start(): void {
    void this.bridge.initNotifications();
    void this.bridge.initDeepLinks(this.router);
    this.bridge.prewarmApiConnection();
    this.subscriptions.add(this.bridge.onNotificationClicked((tag) => this.openFromSystem(tag)));
    this.auth.registerLogoutCleanup(this.stopHub);
    this.shell.restoreSectionStates();
    this.shell.onNavigationEnd(this.router.url);
    this.subscriptions.add(
      this.router.events
        .pipe(filter((event): event is NavigationEnd => event instanceof NavigationEnd))
        .subscribe((event) => this.shell.onNavigationEnd(event.urlAfterRedirects)),
    );
    this.shell.fetchMyCommunities();
    if (this.auth.isAuthenticated()) {
      this.api.getProfile().subscribe({
        next: (answer) => {
          if (answer.success && answer.user) this.auth.updateUser(answer.user);
        },
        error: () => undefined,
      });
      this.hub.onFirstConnection(() => this.subscribeToHub());
      void this.hub.start();
    }
    this.shell.dm.onListLoaded = () => this.live.refreshFromService();
    this.live.isRoomOnScreen = (roomId) =>
      !this.document.hidden && this.shell.contentView() === 'room' && this.shell.rooms.selectedRoom()?.id === roomId;
    void this.shell.dm.loadDmConversations();
    this.subscriptions.add(this.notifications.notificationClicked$.subscribe((entry) => this.routing.open(entry)));
    this.subscriptions.add(this.notifications.navLinkClicked$.subscribe(() => this.shell.mobileSidebarOpen.set(false)));
    this.subscriptions.add(
      this.route.queryParamMap.subscribe((params) => this.startConversationFrom(params.get('dmUserId'))),
    );
    this.watchVisibility();
    this.catchUpAfterReconnect();
    this.showUnreadCount();
    this.destroyRef.onDestroy(() => this.tearDown());
  }

  private subscribeToHub(): void {
    this.live.connect();
    this.subscriptions.add(this.chat.messageReceived$.subscribe((message) => this.onMessage(message)));
    this.subscriptions.add(this.chat.reactionUpdated$.subscribe((update) => this.roomMessages.applyReactions(update)));
    this.subscriptions.add(this.chat.userTyping$.subscribe((user) => this.roomMessages.typing(user)));
    this.subscriptions.add(this.chat.userOnline$.subscribe((userId) => this.roomMessages.setOnline(userId, true)));
    this.subscriptions.add(this.chat.userOffline$.subscribe((userId) => this.roomMessages.setOnline(userId, false)));
    this.subscriptions.add(this.chat.unreadStateChanged$.subscribe((roomId) => this.shell.rooms.markUnread(roomId)));
    this.subscriptions.add(
      this.chat.inboxAdminUnreadChanged$.subscribe((change) => {
        if (change.communityId === this.shell.selectedAdminCommunity()?.id) {
          this.shell.inboxAdminUnreadCount.set(change.unreadCount);
        }
      }),
    );
    this.subscriptions.add(
      this.chat.inboxMemberUnreadChanged$.subscribe((change) => {
        if (change.communityId === this.shell.selectedCommunity().id) this.shell.inboxMemberHasUnread.set(true);
      }),
    );
    this.subscriptions.add(
      this.chat.inboxBroadcastReceived$.subscribe((message) => {
        const fromSomeoneElse = message.author?.userId !== this.auth.user()?.id;
        if (fromSomeoneElse && message.communityId === this.shell.selectedCommunity().id) {
          this.shell.inboxMemberHasUnread.set(true);
        }
      }),
    );
  }

  private onMessage(message: ChatMessage): void {
    if (message.communityId !== DIRECT_MESSAGE_COMMUNITY) {
      this.roomMessages.receive(message);
      return;
    }
    const userId = this.auth.user()?.id;
    if (!this.shell.dm.receive(message, userId)) return;
    const entry = directMessageEntry(message, userId);
    if (entry) this.live.raise(entry);
  }

  /** A click on a system notification opens its source as a click in the bell would. */
  private openFromSystem(tag: string): void {
    const entry = this.notifications.notifications().find((candidate) => candidate.id === tag) ?? this.live.raised(tag);
    if (entry) this.notifications.onNotificationClick(entry);
  }

  private startConversationFrom(userId: string | null): void {
    if (!userId) return;
    void this.router.navigate([], { queryParams: { dmUserId: null }, queryParamsHandling: 'merge', replaceUrl: true });
    this.shell.startConversation(userId);
  }

  private watchVisibility(): void {
    const onChange = () => (this.document.hidden ? this.shell.rooms.pause() : this.shell.rooms.resume());
    this.document.addEventListener('visibilitychange', onChange);
    this.destroyRef.onDestroy(() => this.document.removeEventListener('visibilitychange', onChange));
  }

  /** After the hub comes back, the open room fetches what was said while it was away. */
  private catchUpAfterReconnect(): void {
    let connectedBefore = false;
    const watcher = effect(() => {
      if (!this.chat.isConnected()) return;
      // Every connection after the first follows a drop.
      if (connectedBefore) this.roomMessages.refreshNewest();
      connectedBefore = true;
    });
    this.destroyRef.onDestroy(() => watcher.destroy());
  }

  /** The window title and the tray item say how much is unread. */
  private showUnreadCount(): void {
    const watcher = effect(() => {
      const count = this.notifications.unreadCount();
      this.document.title = count > 0 ? `(${count}) ${PRODUCT_NAME}` : PRODUCT_NAME;
      void this.bridge.setUnreadCount(count);
    });
    this.destroyRef.onDestroy(() => {
      watcher.destroy();
      this.document.title = PRODUCT_NAME;
      void this.bridge.setUnreadCount(0);
    });
  }

  private tearDown(): void {
    this.auth.unregisterLogoutCleanup(this.stopHub);
    this.subscriptions.unsubscribe();
    this.live.disconnect();
    this.routing.cancel();
    this.shell.teardown();
    void this.chat.stop();
  }
}
