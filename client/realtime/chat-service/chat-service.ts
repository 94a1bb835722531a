import { Injectable, inject, signal } from '@angular/core';
import { Observable, Subject, firstValueFrom } from 'rxjs';
import { AuthService } from '../../foundation/session/auth-service';
import { TokenRenewal } from '../../foundation/http/token-renewal';
import { settings } from '../../foundation/settings/settings';
import { ChatMessage, ReactionUpdate, RoomNotificationEvent, TypingUser } from '../../api/records/chat';
import { InboxMessage } from '../../api/records/inbox';
import { GroupHolder, GroupHolds, SHELL_HOLDER } from './group-holds';
import { HUB_LINK_FACTORY, HubLink, HubLogger } from './hub-link';

export { SHELL_HOLDER } from './group-holds';
export type { GroupHolder } from './group-holds';

/** Delays of the manual reconnect attempts; from the fifth attempt on the last one repeats. */
export const MANUAL_RECONNECT_DELAYS: readonly number[] = [5000, 10000, 30000, 60000, 120000];

/** The administrators' unread count of a community's inbox changed. */
export interface InboxAdminUnreadChange {
  /** The community. */
  readonly communityId: string;
  /** Threads unread by the administrators now. */
  readonly unreadCount: number;
}

/** A member's own inbox thread received something unread. */
export interface InboxMemberUnreadChange {
  /** The community. */
  readonly communityId: string;
  /** The member's thread. */
  readonly threadId: string;
}

/** A hub group kind: its join and leave methods and the labels of its failures. */
interface GroupKind {
  readonly join: string;
  readonly leave: string;
  readonly rejoinFailure: string;
  /** A join of a group already held asks the hub nothing; otherwise it asks again. */
  readonly skipIfRemembered: boolean;
}

const COMMUNITY: GroupKind = {
  join: 'JoinCommunity',
  leave: 'LeaveCommunity',
  rejoinFailure: 'Rejoin community failed:',
  skipIfRemembered: false,
};
const ROOM: GroupKind = {
  join: 'JoinRoom',
  leave: 'LeaveRoom',
  rejoinFailure: 'Rejoin room failed:',
  skipIfRemembered: false,
};
const DM: GroupKind = {
  join: 'JoinDmConversation',
  leave: 'LeaveDmConversation',
  rejoinFailure: 'Rejoin DM conversation failed:',
  skipIfRemembered: true,
};
const THREAD: GroupKind = {
  join: 'JoinInboxThread',
  leave: 'LeaveInboxThread',
  rejoinFailure: 'Rejoin inbox thread failed:',
  skipIfRemembered: true,
};
const INBOX_ADMIN: GroupKind = {
  join: 'JoinInboxAdmin',
  leave: 'LeaveInboxAdmin',
  rejoinFailure: 'Rejoin inbox admin group failed:',
  skipIfRemembered: true,
};

/**
 * The client's one live connection to the hub. It keeps the connection alive across drops,
 * remembers the groups joined and who holds each (`GroupHolds`), joins them again after every
 * reconnect, and republishes every server event on a stream that outlives the connections.
 * Callers are never told of a failure except by `start`; everything else is logged under
 * "[SignalR]".
 */
@Injectable({ providedIn: 'root' })
export class ChatService {
  private readonly auth = inject(AuthService);
  private readonly renewal = inject(TokenRenewal);
  private readonly createLink = inject(HUB_LINK_FACTORY);
  private readonly hubUrl = settings.hubUrl;

  private connection: HubLink | null = null;
  private readonly _isConnected = signal(false);
  private startInFlight: Promise<void> | null = null;
  private manualReconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private _stopped = false;
  private readonly joinedRooms = new GroupHolds();
  private readonly joinedCommunities = new GroupHolds();
  private readonly joinedDmConversations = new GroupHolds();
  private readonly joinedInboxThreads = new GroupHolds();
  private readonly joinedInboxAdminGroups = new GroupHolds();

  private readonly messageReceived = new Subject<ChatMessage>();
  private readonly reactionUpdated = new Subject<ReactionUpdate>();
  private readonly userTyping = new Subject<TypingUser>();
  private readonly unreadStateChanged = new Subject<string>();
  private readonly userOnline = new Subject<string>();
  private readonly userOffline = new Subject<string>();
  private readonly chatRoomNotification = new Subject<RoomNotificationEvent>();
  private readonly mentionNotification = new Subject<RoomNotificationEvent>();
  private readonly dmNotification = new Subject<unknown>();
  private readonly inboxMessageReceived = new Subject<InboxMessage>();
  private readonly inboxBroadcastReceived = new Subject<InboxMessage>();
  private readonly inboxAdminUnreadChanged = new Subject<InboxAdminUnreadChange>();
  private readonly inboxMemberUnreadChanged = new Subject<InboxMemberUnreadChange>();

  /** True only between a successful connect or reconnect and the next drop or stop. */
  readonly isConnected = this._isConnected.asReadonly();

  /** New, edited and deleted messages of joined rooms and conversations. */
  readonly messageReceived$: Observable<ChatMessage> = this.messageReceived.asObservable();
  /** A message's complete new reaction list. */
  readonly reactionUpdated$: Observable<ReactionUpdate> = this.reactionUpdated.asObservable();
  /** Someone typing in a joined room or conversation. */
  readonly userTyping$: Observable<TypingUser> = this.userTyping.asObservable();
  /** The id of a room that has a new unread message. */
  readonly unreadStateChanged$: Observable<string> = this.unreadStateChanged.asObservable();
  /** The id of a user who came online. */
  readonly userOnline$: Observable<string> = this.userOnline.asObservable();
  /** The id of a user who went offline. */
  readonly userOffline$: Observable<string> = this.userOffline.asObservable();
  /** A new message in a room of a joined community. */
  readonly chatRoomNotification$: Observable<RoomNotificationEvent> = this.chatRoomNotification.asObservable();
  /** The user was mentioned. */
  readonly mentionNotification$: Observable<RoomNotificationEvent> = this.mentionNotification.asObservable();
  /** The direct-message notice, as the hub sends it. */
  readonly dmNotification$: Observable<unknown> = this.dmNotification.asObservable();
  /** A new message of a joined inbox thread. */
  readonly inboxMessageReceived$: Observable<InboxMessage> = this.inboxMessageReceived.asObservable();
  /** A broadcast of a community's administrators. */
  readonly inboxBroadcastReceived$: Observable<InboxMessage> = this.inboxBroadcastReceived.asObservable();
  /** The administrators' unread count of a community's inbox. */
  readonly inboxAdminUnreadChanged$: Observable<InboxAdminUnreadChange> = this.inboxAdminUnreadChanged.asObservable();
  /** The member's own inbox thread received something unread. */
  readonly inboxMemberUnreadChanged$: Observable<InboxMemberUnreadChange> =
    this.inboxMemberUnreadChanged.asObservable();

  /**
   * Connects unless connected; overlapping calls share one attempt. Fails with the connection
   * error when the connect fails; without an access token it connects nothing and succeeds.
   */
  start(): Promise<void> {
    return this.beginStart(true);
  }

  /** Disconnects for good and forgets every group. */
  async stop(): Promise<void> {
    this._stopped = true;
    this.startInFlight = null;
    this.cancelManualReconnect();
    for (const groups of this.allGroups()) groups.clear();
    const connection = this.connection;
    if (!connection) return;
    try {
      await connection.stop();
    } catch {
      // The connection is being thrown away; how it ended does not matter.
    }
    if (this.connection === connection) this.connection = null;
    this._isConnected.set(false);
  }

  /** Joins a chat room's group for `holder`; the hub is asked again even when the room is held. */
  joinRoom(roomId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.join(ROOM, this.joinedRooms, roomId, holder);
  }

  /** Lets a chat room's group go for `holder`; the hub leaves it with its last holder. */
  leaveRoom(roomId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.leave(ROOM, this.joinedRooms, roomId, holder);
  }

  /** Joins a community's group for `holder`; the hub is asked again even when the community is held. */
  joinCommunity(communityId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.join(COMMUNITY, this.joinedCommunities, communityId, holder);
  }

  /** Lets a community's group go for `holder`. */
  leaveCommunity(communityId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.leave(COMMUNITY, this.joinedCommunities, communityId, holder);
  }

  /** Joins a direct-message conversation's group, by the conversation's `id`, for `holder`. */
  joinDmConversation(conversationId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.join(DM, this.joinedDmConversations, conversationId, holder);
  }

  /** Lets a direct-message conversation's group go for `holder`. */
  leaveDmConversation(conversationId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.leave(DM, this.joinedDmConversations, conversationId, holder);
  }

  /** Joins an inbox thread's group for `holder`. */
  joinInboxThread(threadId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.join(THREAD, this.joinedInboxThreads, threadId, holder);
  }

  /** Lets an inbox thread's group go for `holder`. */
  leaveInboxThread(threadId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.leave(THREAD, this.joinedInboxThreads, threadId, holder);
  }

  /** Joins the administrators' inbox group of a community for `holder`. */
  joinInboxAdmin(communityId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.join(INBOX_ADMIN, this.joinedInboxAdminGroups, communityId, holder);
  }

  /** Lets the administrators' inbox group of a community go for `holder`. */
  leaveInboxAdmin(communityId: string, holder: GroupHolder = SHELL_HOLDER): Promise<void> {
    return this.leave(INBOX_ADMIN, this.joinedInboxAdminGroups, communityId, holder);
  }

  /** Tells a room's other members that the user types; dropped while disconnected. */
  sendTyping(roomId: string): Promise<void> {
    return this.sendSignal('SendTyping', roomId, 'sendTyping error:');
  }

  /** Tells the other person of a conversation that the user types; dropped while disconnected. */
  sendDmTyping(conversationId: string): Promise<void> {
    return this.sendSignal('SendDmTyping', conversationId, 'sendDmTyping error:');
  }

  private beginStart(joinRemembered: boolean): Promise<void> {
    if (this._isConnected() && this.connection) return Promise.resolve();
    if (this.startInFlight) return this.startInFlight;
    const attempt = this.connect(joinRemembered).finally(() => {
      if (this.startInFlight === attempt) this.startInFlight = null;
    });
    this.startInFlight = attempt;
    return attempt;
  }

  private async connect(joinRemembered: boolean): Promise<void> {
    this._stopped = false;
    if (!this.auth.getToken()) {
      console.warn('[SignalR] No auth token — skipping connection');
      return;
    }
    await this.discardConnection();
    // A stop while the old connection was being discarded ends this start too.
    if (this._stopped) return;

    const logger = new HubLogger();
    const connection = this.createLink({
      url: this.hubUrl,
      accessTokenFactory: () => this.auth.getToken() ?? '',
      logger,
    });
    this.listen(connection);
    this.connection = connection;

    console.log('[SignalR] Connecting to:', this.hubUrl);
    try {
      await connection.start();
    } catch (error) {
      console.error('[SignalR] ✗ Connection FAILED to', this.hubUrl, ':', error);
      if (this.connection === connection) this.connection = null;
      this._isConnected.set(false);
      throw error;
    }
    // A stop while connecting has already thrown this connection away.
    if (this.connection !== connection) return;
    this._isConnected.set(true);
    console.log('[SignalR] ✓ Connected successfully. Transport:', logger.transport ?? 'unknown');
    // Joins asked for while no connection existed are remembered; this is their first chance.
    if (joinRemembered && this.allGroups().some((groups) => groups.size > 0)) await this.rejoinGroups();
  }

  private listen(connection: HubLink): void {
    connection.on('ReceiveMessage', (message: ChatMessage) => this.messageReceived.next(message));
    connection.on('ReactionUpdated', (update: ReactionUpdate) => this.reactionUpdated.next(update));
    connection.on('UserTyping', (user: TypingUser) => this.userTyping.next(user));
    connection.on('UnreadStateChanged', (roomId: string) => this.unreadStateChanged.next(roomId));
    connection.on('UserOnline', (userId: string) => this.userOnline.next(userId));
    connection.on('UserOffline', (userId: string) => this.userOffline.next(userId));
    connection.on('ChatRoomNotification', (event: RoomNotificationEvent) => this.chatRoomNotification.next(event));
    connection.on('MentionNotification', (event: RoomNotificationEvent) => this.mentionNotification.next(event));
    connection.on('DmNotification', (notice: unknown) => this.dmNotification.next(notice));
    connection.on('InboxMessageReceived', (message: InboxMessage) => this.inboxMessageReceived.next(message));
    connection.on('InboxBroadcastReceived', (message: InboxMessage) => this.inboxBroadcastReceived.next(message));
    connection.on('InboxAdminUnreadChanged', (communityId: string, unreadCount: number) =>
      this.inboxAdminUnreadChanged.next({ communityId, unreadCount }),
    );
    connection.on('InboxMemberUnreadChanged', (communityId: string, threadId: string) =>
      this.inboxMemberUnreadChanged.next({ communityId, threadId }),
    );

    // A connection that has been replaced may still report its end; only the current one counts.
    connection.onreconnecting(() => {
      if (this.connection !== connection) return;
      console.log('[SignalR] Reconnecting — refreshing token...');
      this._isConnected.set(false);
      void this.refreshTokenQuietly();
    });
    connection.onreconnected(() => {
      if (this.connection !== connection) return;
      console.log('[SignalR] Reconnected — rejoining groups');
      this._isConnected.set(true);
      void this.rejoinGroups();
    });
    connection.onclose(() => {
      if (this.connection !== connection) return;
      console.log('[SignalR] Connection closed');
      this._isConnected.set(false);
      if (!this._stopped) this.startManualReconnect(0);
    });
  }

  private startManualReconnect(attempt: number): void {
    if (this._stopped || this._isConnected()) return;
    const delay = MANUAL_RECONNECT_DELAYS[Math.min(attempt, MANUAL_RECONNECT_DELAYS.length - 1)]!;
    console.log(`[SignalR] Manual reconnect attempt ${attempt + 1} in ${delay / 1000}s...`);
    this.cancelManualReconnect();
    this.manualReconnectTimer = setTimeout(() => {
      this.manualReconnectTimer = null;
      void this.attemptManualReconnect(attempt);
    }, delay);
  }

  private async attemptManualReconnect(attempt: number): Promise<void> {
    if (this._stopped) return;
    await this.refreshTokenQuietly();
    // A sign-out during the refresh must not be undone by the start below, which clears the flag.
    if (this._stopped) return;
    if (!this.auth.getToken()) {
      console.warn('[SignalR] No auth token — stopping reconnect');
      return;
    }
    await this.discardConnection();
    this._isConnected.set(false);
    this.startInFlight = null;
    try {
      await this.beginStart(false);
      if (this._isConnected()) {
        console.log('[SignalR] Manual reconnect succeeded — rejoining groups');
        await this.rejoinGroups();
      }
    } catch (error) {
      console.warn('[SignalR] Manual reconnect failed:', error);
      if (!this._stopped) this.startManualReconnect(attempt + 1);
    }
  }

  /**
   * Renews the token pair before a reconnect so that the next negotiation presents a valid
   * token. It joins the HTTP pipeline's renewal in flight, or starts the one renewal itself;
   * a failure only warns and leaves the stored tokens and the session as they are.
   */
  private async refreshTokenQuietly(): Promise<void> {
    if (!this.renewal.inFlight && !this.auth.getRefreshToken()) return;
    const outcome = await firstValueFrom(this.renewal.renew());
    if (outcome.kind !== 'renewed') console.warn('[SignalR] Token refresh failed before reconnect');
  }

  private async rejoinGroups(): Promise<void> {
    const order: [GroupKind, GroupHolds][] = [
      [COMMUNITY, this.joinedCommunities],
      [ROOM, this.joinedRooms],
      [DM, this.joinedDmConversations],
      [THREAD, this.joinedInboxThreads],
      [INBOX_ADMIN, this.joinedInboxAdminGroups],
    ];
    for (const [kind, groups] of order) {
      for (const groupId of groups.ids()) {
        const connection = this.connection;
        if (!connection || !this._isConnected()) return;
        const holders = groups.holdersOf(groupId);
        // Let go while an earlier rejoin was awaited.
        if (!holders) continue;
        try {
          await connection.invoke(kind.join, groupId);
        } catch (error) {
          console.error(`[SignalR] ${kind.rejoinFailure}`, error);
          this.afterFailedJoin(connection, groups, groupId, holders);
        }
      }
    }
  }

  private async join(kind: GroupKind, groups: GroupHolds, groupId: string, holder: GroupHolder): Promise<void> {
    const first = groups.hold(groupId, holder);
    if (!first && kind.skipIfRemembered) return;
    const connection = this.connection;
    // Held without asking the hub: the rejoin after the next connect asks for it.
    if (!connection || !this._isConnected()) return;
    const holders = groups.holdersOf(groupId);
    try {
      await connection.invoke(kind.join, groupId);
    } catch (error) {
      console.error(`[SignalR] ${kind.join} failed:`, error);
      this.afterFailedJoin(connection, groups, groupId, holders);
    }
  }

  /**
   * Forgets a group whose join the hub refused, or the skip of held groups would turn every
   * later join of it away. Only a connection that is still up has refused: a join lost with its
   * connection changes nothing, so a held group is asked for after the next connect.
   */
  private afterFailedJoin(
    connection: HubLink,
    groups: GroupHolds,
    groupId: string,
    holders: ReadonlySet<GroupHolder> | undefined,
  ): void {
    if (this.connection === connection && this._isConnected()) groups.forget(groupId, holders);
  }

  private async leave(kind: GroupKind, groups: GroupHolds, groupId: string, holder: GroupHolder): Promise<void> {
    // Another holder still needs the group, or this one never held it: the hub is told nothing.
    if (!groups.release(groupId, holder)) return;
    const connection = this.connection;
    if (!connection || !this._isConnected()) return;
    try {
      await connection.invoke(kind.leave, groupId);
    } catch (error) {
      console.error(`[SignalR] ${kind.leave} failed:`, error);
    }
  }

  private async sendSignal(method: string, id: string, failure: string): Promise<void> {
    const connection = this.connection;
    if (!connection || !this._isConnected()) return;
    try {
      await connection.invoke(method, id);
    } catch (error) {
      console.error(`[SignalR] ${failure}`, error);
    }
  }

  private async discardConnection(): Promise<void> {
    const old = this.connection;
    this.connection = null;
    if (!old) return;
    try {
      await old.stop();
    } catch {
      // The old connection is being thrown away; how it ended does not matter.
    }
  }

  private cancelManualReconnect(): void {
    if (this.manualReconnectTimer === null) return;
    clearTimeout(this.manualReconnectTimer);
    this.manualReconnectTimer = null;
  }

  private allGroups(): GroupHolds[] {
    return [
      this.joinedCommunities,
      this.joinedRooms,
      this.joinedDmConversations,
      this.joinedInboxThreads,
      this.joinedInboxAdminGroups,
    ];
  }
}
