import { Injectable, computed, inject, signal } from '@angular/core';
import { Subscription } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { InboxThread } from '../../../api/records/inbox';
import { AuthService } from '../../../foundation/session/auth-service';
import { ChatService } from '../../chat-service/chat-service';
import { LiveInboxEvent, memberSees } from '../inbox-rules';
import { INBOX_PAGE_SIZE, InboxDraft, ThreadMessages } from '../thread-messages';

/**
 * A member's own thread with a community's administrators: loading it, writing in it, and what
 * arrives live while it is open. A member without a thread has an empty page; the first message
 * creates the thread, which is then loaded and followed live.
 */
@Injectable()
export class CommunityInboxState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly auth = inject(AuthService);

  readonly thread = signal<InboxThread | null>(null);
  /** The thread itself is being looked up. */
  readonly loadingThread = signal(false);
  readonly messages = new ThreadMessages();
  readonly draft = new InboxDraft();
  readonly userId = computed(() => this.auth.user()?.id ?? '');

  private communityId = '';
  private heldThread: string | null = null;
  private threadRequest: Subscription | null = null;
  private live = new Subscription();

  /** Shows the member's thread of a community, and follows it live. */
  open(communityId: string): void {
    this.close();
    this.communityId = communityId;
    this.loadThread(false);
    this.live.add(this.chat.inboxMessageReceived$.subscribe((message) => this.receive({ kind: 'message', message })));
    this.live.add(
      this.chat.inboxBroadcastReceived$.subscribe((message) => this.receive({ kind: 'broadcast', message })),
    );
    this.live.add(
      this.chat.inboxMemberUnreadChanged$.subscribe((change) => {
        if (change.communityId === this.communityId) this.markRead();
      }),
    );
  }

  /** Sends the draft to the administrators. */
  send(): void {
    const communityId = this.communityId;
    this.draft.send(
      (content) => this.api.sendInboxMessage(communityId, content),
      (message) => {
        this.messages.add(message);
        // The first message created the thread; following it live needs its id.
        if (!this.thread()) this.loadThread(true);
      },
    );
  }

  /** Stops following the thread and forgets it. */
  close(): void {
    this.live.unsubscribe();
    this.live = new Subscription();
    this.threadRequest?.unsubscribe();
    this.threadRequest = null;
    if (this.heldThread) void this.chat.leaveInboxThread(this.heldThread, this);
    this.heldThread = null;
    this.thread.set(null);
    this.loadingThread.set(false);
    this.messages.close();
    this.draft.reset();
  }

  /** Looks the thread up and loads its newest page; `quiet` keeps the shown list while it does. */
  private loadThread(quiet: boolean): void {
    const communityId = this.communityId;
    if (!quiet) this.loadingThread.set(true);
    this.threadRequest?.unsubscribe();
    this.threadRequest = this.api.getMyInboxThread(communityId).subscribe({
      next: (answer) => {
        this.loadingThread.set(false);
        const thread = answer.success ? answer.thread : null;
        if (!thread) return;
        this.thread.set(thread);
        this.messages.open((before) => this.api.getMyInboxMessages(communityId, before, INBOX_PAGE_SIZE));
        if (this.heldThread !== thread.id) {
          if (this.heldThread) void this.chat.leaveInboxThread(this.heldThread, this);
          this.heldThread = thread.id;
          void this.chat.joinInboxThread(thread.id, this);
        }
        if (!thread.isReadByMember) this.markRead();
      },
      error: () => this.loadingThread.set(false),
    });
  }

  private receive(event: LiveInboxEvent): void {
    if (!memberSees(event, this.communityId, this.userId())) return;
    this.messages.add(event.message);
    this.markRead();
    if (!this.thread() && !this.loadingThread()) this.loadThread(true);
  }

  private markRead(): void {
    this.api.markMyInboxThreadRead(this.communityId).subscribe({ error: () => undefined });
  }
}
