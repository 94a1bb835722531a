import { DOCUMENT } from '@angular/common';
import { Injectable, computed, inject, signal } from '@angular/core';
import { Subject } from 'rxjs';
import { ChatMessage, ReactionUpdate, TypingUser } from '../../../api/records/chat';
import { ChatService } from '../../chat-service/chat-service';
import { LocalMessage, isLocalCopy, mergeLive, mergePolled, prependOlder } from '../message-rules/message-merge';
import { MessageChannel, holdsMessage } from './message-channel';
import { MAX_KEPT_MESSAGES, keepNewest } from './message-window';
import { TypingUsers, typingPlace } from './typing-users';
import { VideoPoll } from './video-poll';

export { TYPING_EXPIRY_MS } from './typing-users';

/** Messages of a page, first or older. */
export const ROOM_PAGE_SIZE = 50;
/** How often the open room is fetched while the hub is down. */
export const ROOM_POLL_MS = 15_000;

/**
 * Newer messages let go while the reader is far back in a room: `before` fetches them again (the
 * newest page when null), `oldest` is where the next older chunk would have to stop.
 */
interface NewerChunk {
  readonly before: string | null;
  readonly oldest: string;
  readonly count: number;
}

/**
 * The open channel's messages, a room's or a direct conversation's: the first and older pages,
 * live and polled merges, reactions from the hub, who is typing and who is online. Every answer
 * checks it still belongs to the channel open now, since the user may have moved on while it
 * travelled.
 */
@Injectable()
export class RoomMessagesState {
  private readonly chat = inject(ChatService);
  private readonly document = inject(DOCUMENT);

  private poll: ReturnType<typeof setInterval> | null = null;
  /** Newer chunks let go, the one next to the kept messages last. */
  private newerChunks: NewerChunk[] = [];
  /** The channel polling would run for; kept while the window is hidden. */
  private polledChannel: MessageChannel | null = null;
  private readonly typers = new TypingUsers();
  private readonly videoPoll = new VideoPoll((channel, video) => {
    if (this.current() !== channel) return;
    const { videoStatus, muxPlaybackId } = video;
    this.replaceMessage(video.messageId, (m) => ({ ...m, videoStatus, ...(muxPlaybackId ? { muxPlaybackId } : {}) }));
  });

  readonly current = signal<MessageChannel | null>(null);
  readonly messages = signal<readonly LocalMessage[]>([]);
  readonly hasMore = signal(false);
  readonly cursor = signal<string | null>(null);
  readonly loadingFirst = signal(false);
  readonly loadingOlder = signal(false);
  readonly loadingNewer = signal(false);
  /** Newer messages were let go while the reader went back; the list does not reach the present. */
  readonly hasNewer = signal(false);
  readonly nearBottom = signal(true);
  /** The reader's last-read time when the room was opened; the "NEW" line goes after it. */
  readonly dividerTime = signal<string | null>(null);
  readonly typingUsers = this.typers.users.asReadonly();
  readonly onlineUserIds = signal<ReadonlySet<string>>(new Set());

  readonly channelId = computed(() => this.current()?.id ?? null);
  /** The view scrolls to the newest message on each emission. */
  readonly scrollToBottom$ = new Subject<void>();

  /**
   * Shows a channel: its first page, read marks, and polling when the hub is down. The "new"
   * line goes after `lastReadAt` when given.
   */
  open(opened: MessageChannel, lastReadAt: string | null = null, onRead: () => void = () => undefined): void {
    this.emptyList();
    this.current.set(opened);
    this.nearBottom.set(true);
    this.dividerTime.set(lastReadAt);
    this.loadingFirst.set(true);
    opened.page(undefined, ROOM_PAGE_SIZE).subscribe({
      next: (answer) => {
        if (this.current() !== opened) return;
        this.loadingFirst.set(false);
        if (!answer.success) return;
        const page = answer.messages ?? [];
        this.messages.set(page);
        this.hasMore.set(answer.hasMore ?? false);
        this.cursor.set(answer.oldestTimestamp ?? null);
        const newest = page.at(-1);
        if (newest) this.markRead(opened, newest.createdAt);
        onRead();
        this.scrollToBottom$.next();
        this.startPolling(opened);
      },
      error: (error: unknown) => {
        if (this.current() !== opened) return;
        this.loadingFirst.set(false);
        console.error('loadChatMessages error:', error, opened.communityId, opened.id);
      },
    });
  }

  /** Forgets the open room and stops everything running for it. */
  close(): void {
    this.emptyList();
    this.polledChannel = null;
    this.current.set(null);
    this.loadingFirst.set(false);
  }

  /**
   * Fetches the page before the oldest message shown. Resolves true once the page is in the
   * list, so the view can put the reader back where they were.
   */
  loadOlder(): Promise<boolean> {
    const opened = this.current();
    const before = this.cursor();
    if (!opened || !before || !this.hasMore() || this.loadingOlder() || this.loadingFirst()) {
      return Promise.resolve(false);
    }
    this.loadingOlder.set(true);
    return new Promise((resolve) => {
      opened.page(before, ROOM_PAGE_SIZE).subscribe({
        next: (answer) => {
          if (this.current() !== opened) return resolve(false);
          this.loadingOlder.set(false);
          if (!answer.success) return resolve(false);
          this.messages.update((list) => prependOlder(list, answer.messages ?? []));
          this.hasMore.set(answer.hasMore ?? false);
          this.cursor.set(answer.oldestTimestamp ?? null);
          this.letNewestGo();
          resolve(true);
        },
        error: (error: unknown) => {
          if (this.current() === opened) this.loadingOlder.set(false);
          console.error('loadOlderMessages error:', error);
          resolve(false);
        },
      });
    });
  }

  /**
   * Fetches the newer chunk let go last, as the reader scrolls back down, and lets the oldest
   * messages beyond the window go in turn. Resolves true once the chunk is in the list.
   */
  loadNewer(): Promise<boolean> {
    const opened = this.current();
    const chunk = this.newerChunks.at(-1);
    if (!opened || !chunk || this.loadingNewer() || this.loadingOlder() || this.loadingFirst()) {
      return Promise.resolve(false);
    }
    this.loadingNewer.set(true);
    // The newest chunk is fetched as a whole page: messages said meanwhile belong to it too.
    const size = chunk.before === null ? Math.max(chunk.count, ROOM_PAGE_SIZE) : chunk.count;
    return new Promise((resolve) => {
      opened.page(chunk.before ?? undefined, size).subscribe({
        next: (answer) => {
          if (this.current() !== opened) return resolve(false);
          this.loadingNewer.set(false);
          if (!answer.success) return resolve(false);
          this.newerChunks.pop();
          this.hasNewer.set(this.newerChunks.length > 0);
          const known = new Set(this.messages().map((message) => message.id));
          const page = (answer.messages ?? []).filter((message) => !known.has(message.id));
          this.messages.update((list) => [...list, ...page]);
          this.trimToWindow();
          resolve(true);
        },
        error: (error: unknown) => {
          if (this.current() === opened) this.loadingNewer.set(false);
          console.error('loadNewerMessages error:', error);
          resolve(false);
        },
      });
    });
  }

  /**
   * Brings the list back to the present, keeping local copies (a message being written must not
   * land among old ones, and one that failed must not be lost).
   */
  jumpToNewest(): void {
    const opened = this.current();
    if (!opened || !this.hasNewer()) return;
    this.newerChunks = [];
    this.hasNewer.set(false);
    this.messages.update((list) => list.filter(isLocalCopy));
    opened.page(undefined, ROOM_PAGE_SIZE).subscribe({
      next: (answer) => {
        if (this.current() !== opened || !answer.success) return;
        this.messages.update((list) => prependOlder(list, answer.messages ?? []));
        this.hasMore.set(answer.hasMore ?? false);
        this.cursor.set(answer.oldestTimestamp ?? null);
        this.scrollToBottom$.next();
      },
      error: (error: unknown) => console.error('loadChatMessages error:', error),
    });
  }

  /** The reader scrolled: near the bottom, older pages beyond the kept window are let go. */
  setNearBottom(near: boolean): void {
    this.nearBottom.set(near);
    if (near) this.trimToWindow();
  }

  /** Merges a message the hub announced, when it belongs to the open channel. */
  receive(message: ChatMessage): void {
    const opened = this.current();
    if (!opened || !holdsMessage(opened, message)) return;
    // Far back in the room, a new message belongs after the chunks let go; it comes with them.
    if (this.hasNewer() && !this.messages().some((known) => known.id === message.id)) return;
    const { list, appended } = mergeLive(this.messages(), message, opened.traits.keepsDeleted);
    this.messages.set(list);
    if (!appended) return;
    this.markRead(opened, message.createdAt);
    if (this.nearBottom()) {
      this.trimToWindow();
      this.scrollToBottom$.next();
    }
  }

  /** A message's reactions as the hub now reports them. */
  applyReactions(update: ReactionUpdate): void {
    this.replaceMessage(update.id, (message) => ({ ...message, reactions: update.reactions }));
    if (this.nearBottom()) this.scrollToBottom$.next();
  }

  /** Changes one message of the list, when it is there. */
  replaceMessage(id: string, change: (message: LocalMessage) => LocalMessage): void {
    this.messages.update((list) => list.map((message) => (message.id === id ? change(message) : message)));
  }

  /** Removes one message of the list. */
  removeMessage(id: string): void {
    this.messages.update((list) => list.filter((message) => message.id !== id));
  }

  /** A message was deleted: it leaves the list, or stays as deleted where the channel keeps those. */
  deleted(id: string): void {
    if (this.current()?.traits.keepsDeleted) this.replaceMessage(id, (message) => ({ ...message, isDeleted: true }));
    else this.removeMessage(id);
  }

  /**
   * Fetches the open room's newest page and merges it by id: messages sent while the hub was
   * away arrive nowhere else, since polling stops once the hub is back.
   */
  refreshNewest(): void {
    const opened = this.current();
    if (!opened) return;
    opened.page(undefined, ROOM_PAGE_SIZE).subscribe({
      next: (answer) => {
        if (this.current() !== opened || !answer.success) return;
        const fresh = new Map((answer.messages ?? []).map((message) => [message.id, message]));
        const known = new Set(this.messages().map((message) => message.id));
        const updated = this.messages().map((message) => fresh.get(message.id) ?? message);
        const missing = [...fresh.values()].filter((message) => !known.has(message.id));
        this.messages.set(
          missing.length === 0
            ? updated
            : [...updated, ...missing].sort((a, b) => Date.parse(a.createdAt) - Date.parse(b.createdAt)),
        );
        if (missing.length > 0 && this.nearBottom()) this.scrollToBottom$.next();
      },
      error: () => undefined,
    });
  }

  /** Someone typed: they are named until five seconds after their latest signal. */
  typing(user: TypingUser): void {
    const place = typingPlace(user);
    // Signals of the other conversations, whose groups the client is in too, are not about this one.
    if (place !== undefined && place !== this.current()?.id) return;
    this.typers.add(user);
  }

  /** A user came online or went offline. */
  setOnline(userId: string, online: boolean): void {
    this.onlineUserIds.update((ids) => {
      const next = new Set(ids);
      if (online) next.add(userId);
      else next.delete(userId);
      return next;
    });
  }

  /** Follows a video uploaded to the open channel until it is ready or failed, where the channel can tell. */
  watchVideo(messageId: string): void {
    const opened = this.current();
    if (opened) this.videoPoll.start(opened, messageId);
  }

  /** Stops polling while the window is hidden. */
  pause(): void {
    this.stopPolling();
  }

  /** Polls again, when it polled before being hidden and the room is still open. */
  resume(): void {
    const polled = this.polledChannel;
    if (polled && this.current() === polled) this.startPolling(polled);
  }

  /** Stops every timer, as the shell goes away. */
  teardown(): void {
    this.close();
  }

  private startPolling(opened: MessageChannel): void {
    this.stopPolling();
    this.polledChannel = null;
    if (this.chat.isConnected()) return;
    this.polledChannel = opened;
    if (this.document.hidden) return;
    this.poll = setInterval(() => {
      if (this.chat.isConnected()) {
        this.stopPolling();
        this.polledChannel = null;
        return;
      }
      opened.page(undefined, ROOM_PAGE_SIZE).subscribe({
        next: (answer) => {
          if (this.current() !== opened || !answer.success) return;
          const { list, appended } = mergePolled(this.messages(), answer.messages ?? []);
          this.messages.set(list);
          if (appended && this.nearBottom()) this.scrollToBottom$.next();
        },
        error: () => undefined,
      });
    }, ROOM_POLL_MS);
  }

  private emptyList(): void {
    this.stopPolling();
    this.videoPoll.stop();
    this.typers.clear();
    this.messages.set([]);
    this.hasMore.set(false);
    this.cursor.set(null);
    this.loadingOlder.set(false);
    this.loadingNewer.set(false);
    this.newerChunks = [];
    this.hasNewer.set(false);
  }

  private stopPolling(): void {
    if (this.poll !== null) clearInterval(this.poll);
    this.poll = null;
  }

  /** Far back in a room, the newest messages beyond the window go; local copies keep them all. */
  private letNewestGo(): void {
    const list = this.messages();
    const excess = list.length - MAX_KEPT_MESSAGES;
    if (excess <= 0 || list.some(isLocalCopy)) return;
    const dropped = list.slice(list.length - excess);
    this.newerChunks.push({
      before: this.newerChunks.at(-1)?.oldest ?? null,
      oldest: dropped[0].createdAt,
      count: excess,
    });
    this.messages.set(list.slice(0, list.length - excess));
    this.hasNewer.set(true);
  }

  private trimToWindow(): void {
    const kept = keepNewest(this.messages());
    if (!kept) return;
    this.messages.set(kept.list);
    this.hasMore.set(true);
    this.cursor.set(kept.cursor);
  }

  private markRead(opened: MessageChannel, at: string): void {
    opened.markRead(at).subscribe({ error: () => undefined });
  }
}
