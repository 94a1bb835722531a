import { Injectable, computed, inject, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { Community } from '../../../api/records/community';
import { InboxMessage, InboxThread } from '../../../api/records/inbox';
import { ShellState } from '../../../community/shell/shell-state';
import { AuthService } from '../../../foundation/session/auth-service';
import { ChatService } from '../../chat-service/chat-service';
import { InboxMember, adminSees, countAfterRead } from '../inbox-rules';
import { INBOX_PAGE_SIZE, InboxDraft, ThreadMessages } from '../thread-messages';

/** Threads of the administrators' list; the list has one page. */
export const THREAD_PAGE_SIZE = 100;

/**
 * The administrators' side of a community's inbox: the thread list with its filters and unread
 * count, the open thread, and what arrives live. It works on the shell's administered community
 * and keeps the shell's badge in step with the count. The page holds the hub groups it joins
 * as itself, so leaving them never takes the shell's own hold of the administrators' group.
 */
@Injectable()
export class AdminInboxState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly shell = inject(ShellState);
  private readonly auth = inject(AuthService);

  readonly communityId = signal('');
  readonly threads = signal<readonly InboxThread[]>([]);
  readonly totalCount = signal(0);
  readonly unreadCount = signal(0);
  readonly loadingThreads = signal(false);
  readonly unreadOnly = signal(false);
  /** The search field's text; the thread list is asked for with it. */
  readonly search = signal('');
  readonly openThread = signal<InboxThread | null>(null);
  readonly broadcastOpen = signal(false);
  readonly messages = new ThreadMessages();
  readonly draft = new InboxDraft();
  readonly userId = computed(() => this.auth.user()?.id ?? '');
  /** When the list was last loaded, for its relative times. */
  readonly loadedAt = signal(new Date());

  private heldAdminGroup: string | null = null;
  private heldThread: string | null = null;
  private threadsRequest: Subscription | null = null;
  private live = new Subscription();
  /** Counts the unread announcements, so that a read thread is not taken off twice. */
  private announcements = 0;

  /** Works on the administered community from now on; the same community changes nothing. */
  show(community: Community | null): void {
    const communityId = community?.id ?? '';
    if (communityId === this.communityId()) return;
    this.close();
    this.communityId.set(communityId);
    if (!communityId) return;
    this.loadThreads(false);
    this.heldAdminGroup = communityId;
    void this.chat.joinInboxAdmin(communityId, this);
    this.live.add(this.chat.inboxMessageReceived$.subscribe((message) => this.receive(message)));
    this.live.add(
      this.chat.inboxAdminUnreadChanged$.subscribe((change) => {
        if (change.communityId !== this.communityId()) return;
        this.announcements++;
        this.setUnread(change.unreadCount);
        this.loadThreads();
      }),
    );
  }

  /** Loads the threads with the current filters; `quiet` keeps the list in place meanwhile. */
  loadThreads(quiet = true): void {
    const communityId = this.communityId();
    if (!communityId) return;
    if (!quiet) this.loadingThreads.set(true);
    this.threadsRequest?.unsubscribe();
    const query = {
      search: this.search().trim() || undefined,
      unreadOnly: this.unreadOnly() || undefined,
      page: 1,
      pageSize: THREAD_PAGE_SIZE,
    };
    this.threadsRequest = this.api.getInboxThreads(communityId, query).subscribe({
      next: (answer) => {
        this.loadingThreads.set(false);
        if (!answer.success) return;
        this.threads.set(answer.threads ?? []);
        this.totalCount.set(answer.totalCount ?? 0);
        this.loadedAt.set(new Date());
        this.setUnread(answer.unreadCount ?? 0);
      },
      error: () => this.loadingThreads.set(false),
    });
  }

  /** Shows only unread threads, or all again. */
  toggleUnread(): void {
    this.unreadOnly.update((only) => !only);
    this.loadThreads(false);
  }

  /** Opens a thread in the right panel, joins it live and marks it read. */
  open(thread: InboxThread): void {
    if (this.openThread()?.id === thread.id) return;
    const communityId = this.communityId();
    this.broadcastOpen.set(false);
    this.releaseThread();
    this.openThread.set(thread);
    this.draft.reset();
    this.messages.open((before) => this.api.getInboxThreadMessages(communityId, thread.id, before, INBOX_PAGE_SIZE));
    this.heldThread = thread.id;
    void this.chat.joinInboxThread(thread.id, this);
    if (!thread.isReadByAdmin) this.markOpenedRead(communityId, thread.id);
  }

  /** Closes the open thread; the start panel shows again. */
  closeThread(): void {
    this.releaseThread();
    this.openThread.set(null);
    this.messages.close();
    this.draft.reset();
  }

  /** Opens the broadcast form in place of the open thread. */
  openBroadcast(): void {
    this.closeThread();
    this.broadcastOpen.set(true);
  }

  closeBroadcast(): void {
    this.broadcastOpen.set(false);
  }

  /** Sends the reply to the open thread. */
  reply(): void {
    const thread = this.openThread();
    if (!thread) return;
    this.draft.send(
      (content) => this.api.replyToInboxThread(this.communityId(), thread.id, content),
      (message) => this.messages.add(message),
    );
  }

  /** Opens the thread with a member found by the search, starting one when there is none. */
  choose(member: InboxMember): void {
    this.search.set('');
    const listed = this.threads().find((thread) => thread.member?.userId === member.userId);
    if (listed) return this.open(listed);
    const communityId = this.communityId();
    this.api.getOrCreateInboxThread(communityId, member.userId).subscribe({
      next: (answer) => {
        const thread = answer.success ? answer.thread : null;
        if (!thread || communityId !== this.communityId()) return;
        this.threads.update((list) => (list.some((shown) => shown.id === thread.id) ? list : [thread, ...list]));
        this.open(thread);
      },
      error: () => undefined,
    });
  }

  /** Lets go of the hub groups and forgets the community. */
  close(): void {
    this.live.unsubscribe();
    this.live = new Subscription();
    this.threadsRequest?.unsubscribe();
    this.threadsRequest = null;
    if (this.heldAdminGroup) void this.chat.leaveInboxAdmin(this.heldAdminGroup, this);
    this.heldAdminGroup = null;
    this.closeThread();
    this.broadcastOpen.set(false);
    this.communityId.set('');
    this.threads.set([]);
    this.totalCount.set(0);
    this.unreadCount.set(0);
    this.loadingThreads.set(false);
    this.search.set('');
  }

  private receive(message: InboxMessage): void {
    const communityId = this.communityId();
    if (message.communityId !== communityId) return;
    const open = this.openThread();
    if (open && adminSees(message, communityId, open.member?.userId, this.userId())) {
      this.messages.add(message);
      this.api.markInboxThreadRead(communityId, open.id).subscribe({ error: () => undefined });
    }
    this.loadThreads();
  }

  private markOpenedRead(communityId: string, threadId: string): void {
    const announcementsBefore = this.announcements;
    this.api.markInboxThreadRead(communityId, threadId).subscribe({
      next: (answer) => {
        if (!answer.success || communityId !== this.communityId()) return;
        this.threads.update((list) =>
          list.map((thread) => (thread.id === threadId ? { ...thread, isReadByAdmin: true } : thread)),
        );
        const announced = this.announcements !== announcementsBefore;
        this.unreadCount.set(countAfterRead(this.unreadCount(), announced));
        this.shell.inboxAdminUnreadCount.set(countAfterRead(this.shell.inboxAdminUnreadCount(), announced));
      },
      error: () => undefined,
    });
  }

  private setUnread(count: number): void {
    this.unreadCount.set(count);
    this.shell.inboxAdminUnreadCount.set(count);
  }

  private releaseThread(): void {
    if (this.heldThread) void this.chat.leaveInboxThread(this.heldThread, this);
    this.heldThread = null;
  }
}
