import { DOCUMENT } from '@angular/common';
import { HttpErrorResponse } from '@angular/common/http';
import { Injectable, computed, inject, signal } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { ChatRoom, ChatRoomGroup } from '../../api/records/chat';
import { ChatService } from '../../realtime/chat-service/chat-service';
import { MessageChannels } from '../../realtime/chat-room/room-messages/message-channel';
import { RoomComposer } from '../../realtime/chat-room/room-messages/room-composer';
import { RoomMessagesState } from '../../realtime/chat-room/room-messages/room-messages-state';
import { HubSession } from './hub-session';

/** How often the unread marks are fetched while the hub is down. */
export const UNREAD_POLL_MS = 30_000;

/**
 * The rooms of the selected community: their list and groups, unread marks, notification
 * switches and the selected room, whose messages `RoomMessagesState` holds.
 */
@Injectable()
export class RoomListState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly hub = inject(HubSession);
  private readonly document = inject(DOCUMENT);
  private readonly roomMessages = inject(RoomMessagesState);
  private readonly composer = inject(RoomComposer);
  private readonly channels = inject(MessageChannels);

  /** The community whose rooms are shown; answers for any other are dropped. */
  private communityId: string | null = null;
  /** The user opened a room themselves since the list was asked for. */
  private roomChosen = false;
  private unreadPoll: ReturnType<typeof setInterval> | null = null;
  private polledCommunity: string | null = null;

  readonly groups = signal<readonly ChatRoomGroup[]>([]);
  readonly ungroupedRooms = signal<readonly ChatRoom[]>([]);
  readonly loading = signal(false);
  readonly unreadRoomIds = signal<ReadonlySet<string>>(new Set());
  readonly lastReadAt = signal<ReadonlyMap<string, string | null>>(new Map());
  readonly notificationRoomIds = signal<ReadonlySet<string>>(new Set());
  readonly collapsedGroupIds = signal<ReadonlySet<string>>(new Set());
  readonly selectedRoom = signal<ChatRoom | null>(null);

  /** Every room, ungrouped first, then group by group. */
  readonly allRooms = computed(() => [...this.ungroupedRooms(), ...this.groups().flatMap((group) => group.rooms)]);

  /** The community whose rooms are loaded, or null. */
  get currentCommunityId(): string | null {
    return this.communityId;
  }

  /** Loads the rooms of a community; the hub is started and its group joined on the way. */
  loadChatRooms(communityId: string): void {
    this.communityId = communityId;
    this.roomChosen = false;
    this.loading.set(true);
    void this.hub.startForCommunity(communityId);
    this.api.getChatRoomsSidebar(communityId).subscribe({
      next: (answer) => {
        if (this.communityId !== communityId) return;
        this.loading.set(false);
        if (!answer.success) return;
        this.groups.set(answer.groups ?? []);
        this.ungroupedRooms.set(answer.ungroupedRooms ?? []);
        this.notificationRoomIds.set(
          new Set(this.allRooms().flatMap((room) => (room.notificationsEnabled ? [room.id] : []))),
        );
        this.loadUnreadState(communityId);
      },
      error: (error: unknown) => {
        if (this.communityId !== communityId) return;
        this.loading.set(false);
        console.error('loadChatRooms error:', error);
      },
    });
  }

  /** The first room of the list: the first ungrouped one, else the first of the first group. */
  firstRoom(): ChatRoom | null {
    return this.ungroupedRooms()[0] ?? this.groups()[0]?.rooms[0] ?? null;
  }

  /** Finds a loaded room by id. */
  findRoom(roomId: string): ChatRoom | null {
    return this.allRooms().find((room) => room.id === roomId) ?? null;
  }

  /**
   * Selects a room. A silent selection is the automatic first room: it reads the room in the
   * background and leaves what the user looks at alone.
   */
  selectChannel(room: ChatRoom, silent = false): void {
    const previous = this.selectedRoom();
    if (previous && previous.id !== room.id) void this.chat.leaveRoom(previous.id);
    this.hub.afterReady(() => this.chat.joinRoom(room.id), 'Join room failed:');
    this.selectedRoom.set(room);
    if (!silent) {
      this.roomChosen = true;
      this.removeUnread(room.id);
    }
    this.loadMessages(room);
  }

  /** Forgets the selected room: leaves its group, empties its messages and stops its polling. */
  unselectRoom(): void {
    const room = this.selectedRoom();
    if (room) void this.chat.leaveRoom(room.id);
    this.selectedRoom.set(null);
    this.roomMessages.close();
    this.composer.roomChanged();
  }

  /** Forgets the community's rooms entirely, as on a change of community or entering direct messages. */
  reset(): void {
    this.unselectRoom();
    this.stopUnreadPolling();
    this.polledCommunity = null;
    this.communityId = null;
    this.roomChosen = false;
    this.groups.set([]);
    this.ungroupedRooms.set([]);
    this.unreadRoomIds.set(new Set());
    this.lastReadAt.set(new Map());
    this.notificationRoomIds.set(new Set());
    this.loading.set(false);
  }

  /** A room received a message: it is unread unless it is the one open. */
  markUnread(roomId: string): void {
    if (this.selectedRoom()?.id === roomId) return;
    this.unreadRoomIds.update((set) => new Set(set).add(roomId));
  }

  /** Shows or hides a group's rooms. */
  toggleGroup(groupId: string): void {
    this.collapsedGroupIds.update((set) => {
      const next = new Set(set);
      if (!next.delete(groupId)) next.add(groupId);
      return next;
    });
  }

  /** Switches a room's notifications; the list follows the service's answer. */
  toggleNotifications(room: ChatRoom): void {
    const communityId = this.communityId;
    if (!communityId) return;
    this.api.toggleChatRoomNotifications(communityId, room.id).subscribe({
      next: (answer) => {
        if (!answer.success) return;
        this.notificationRoomIds.update((set) => {
          const next = new Set(set);
          if (answer.notificationsEnabled) next.add(room.id);
          else next.delete(room.id);
          return next;
        });
      },
      error: (error: unknown) => console.error('toggleChatRoomNotifications error:', error),
    });
  }

  /** Stops fetching unread marks and the open room while the window is hidden. */
  pause(): void {
    this.stopUnreadPolling();
    this.roomMessages.pause();
  }

  /** Starts fetching unread marks again for the community polled before, and the open room. */
  resume(): void {
    if (this.polledCommunity) this.startUnreadPolling(this.polledCommunity);
    this.roomMessages.resume();
  }

  /** Stops every timer. */
  stopUnreadPolling(): void {
    if (this.unreadPoll !== null) clearInterval(this.unreadPoll);
    this.unreadPoll = null;
  }

  private loadUnreadState(communityId: string): void {
    this.api.getChatRoomUnreadState(communityId).subscribe({
      next: (answer) => {
        if (this.communityId !== communityId || !answer.success) return;
        this.applyUnreadState(answer.roomStates ?? []);
        const first = this.firstRoom();
        // A room the user already opened (say, from a notification) wins over the automatic one.
        if (first && !this.roomChosen && !this.selectedRoom()) this.selectChannel(first, true);
        this.startUnreadPolling(communityId);
      },
      error: (error: unknown) => {
        if (this.communityId !== communityId) return;
        const status = error instanceof HttpErrorResponse ? error.status : undefined;
        const message = error instanceof HttpErrorResponse ? error.message : String(error);
        console.error('[UnreadState] API error:', status, message);
        const first = this.firstRoom();
        if (first && !this.roomChosen && !this.selectedRoom()) {
          this.selectedRoom.set(first);
          this.loadMessages(first);
        }
      },
    });
  }

  private applyUnreadState(states: readonly { roomId: string; hasUnread: boolean; lastReadAt: string | null }[]): void {
    const open = this.selectedRoom()?.id;
    this.unreadRoomIds.set(new Set(states.flatMap((s) => (s.hasUnread && s.roomId !== open ? [s.roomId] : []))));
    this.lastReadAt.set(new Map(states.map((s) => [s.roomId, s.lastReadAt])));
  }

  private startUnreadPolling(communityId: string): void {
    this.stopUnreadPolling();
    this.polledCommunity = communityId;
    if (this.chat.isConnected() || this.document.hidden) return;
    this.unreadPoll = setInterval(() => {
      if (this.chat.isConnected()) {
        this.stopUnreadPolling();
        return;
      }
      this.api.getChatRoomUnreadState(communityId).subscribe({
        next: (answer) => {
          if (this.communityId === communityId && answer.success) this.applyUnreadState(answer.roomStates ?? []);
        },
        error: () => undefined,
      });
    }, UNREAD_POLL_MS);
  }

  private loadMessages(room: ChatRoom): void {
    this.composer.roomChanged();
    const communityId = this.communityId;
    if (!communityId) {
      this.roomMessages.close();
      return;
    }
    const channel = this.channels.room(room, communityId);
    this.roomMessages.open(channel, this.lastReadAt().get(room.id) ?? null, () => this.removeUnread(room.id));
  }

  private removeUnread(roomId: string): void {
    if (!this.unreadRoomIds().has(roomId)) return;
    this.unreadRoomIds.update((set) => {
      const next = new Set(set);
      next.delete(roomId);
      return next;
    });
  }
}
