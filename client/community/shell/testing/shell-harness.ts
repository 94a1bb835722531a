import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { NavigationEnd, Router, provideRouter } from '@angular/router';
import { provideApi } from '../../../foundation/http/provide-api';
import { Subject } from 'rxjs';
import { ChatMessage, ReactionUpdate, RoomNotificationEvent, TypingUser } from '../../../api/records/chat';
import { InboxMessage } from '../../../api/records/inbox';
import {
  ChatService,
  InboxAdminUnreadChange,
  InboxMemberUnreadChange,
} from '../../../realtime/chat-service/chat-service';
import { SHELL_STATE_PROVIDERS } from '../shell-providers';
import { ShellState } from '../shell-state';

@Component({ template: '' })
class EmptyPage {}

/** The hub as the shell sees it, recording every group call. */
export class FakeChat {
  readonly calls: string[] = [];
  readonly isConnected = signal(true);
  start = () => Promise.resolve();
  stop = () => Promise.resolve();
  private record(name: string) {
    return (id: string) => {
      this.calls.push(`${name} ${id}`);
      return Promise.resolve();
    };
  }
  joinCommunity = this.record('joinCommunity');
  leaveCommunity = this.record('leaveCommunity');
  joinRoom = this.record('joinRoom');
  leaveRoom = this.record('leaveRoom');
  joinDmConversation = this.record('joinDm');
  sendTyping = this.record('sendTyping');
  sendDmTyping = this.record('sendDmTyping');
  joinInboxAdmin = this.record('joinInboxAdmin');
  leaveInboxAdmin = this.record('leaveInboxAdmin');
  // The streams the shell subscribes to once the hub is up; tests push events into them.
  readonly messageReceived$ = new Subject<ChatMessage>();
  readonly reactionUpdated$ = new Subject<ReactionUpdate>();
  readonly userTyping$ = new Subject<TypingUser>();
  readonly unreadStateChanged$ = new Subject<string>();
  readonly userOnline$ = new Subject<string>();
  readonly userOffline$ = new Subject<string>();
  readonly chatRoomNotification$ = new Subject<RoomNotificationEvent>();
  readonly mentionNotification$ = new Subject<RoomNotificationEvent>();
  readonly dmNotification$ = new Subject<unknown>();
  readonly inboxMessageReceived$ = new Subject<InboxMessage>();
  readonly inboxBroadcastReceived$ = new Subject<InboxMessage>();
  readonly inboxAdminUnreadChanged$ = new Subject<InboxAdminUnreadChange>();
  readonly inboxMemberUnreadChanged$ = new Subject<InboxMemberUnreadChange>();
}

/** The shell's state with a fake backend and hub. */
export class ShellHarness {
  readonly shell: ShellState;
  readonly backend: HttpTestingController;
  readonly router: Router;
  readonly chat = new FakeChat();

  constructor() {
    // Each shell starts without what an earlier test stored (a signed-in user, an administered community).
    localStorage.clear();
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([{ path: '**', component: EmptyPage }]),
        { provide: ChatService, useValue: this.chat },
        ...SHELL_STATE_PROVIDERS,
      ],
    });
    this.shell = TestBed.inject(ShellState);
    this.backend = TestBed.inject(HttpTestingController);
    this.router = TestBed.inject(Router);
    this.router.events.subscribe((event) => {
      if (event instanceof NavigationEnd) this.shell.onNavigationEnd(event.urlAfterRedirects);
    });
  }

  /** The one open request whose path ends with `path` (and method, when given). */
  expect(path: string, method = 'GET'): TestRequest {
    return this.backend.expectOne((req) => req.method === method && req.url.endsWith(path));
  }

  /** Answers every open request whose path ends with `path`. */
  answerAll(path: string, body: object): void {
    for (const req of this.backend.match((r) => r.url.endsWith(path))) req.flush(body);
  }

  /** Navigates and lets the shell see the navigation. */
  async go(url: string): Promise<void> {
    await this.router.navigateByUrl(url);
    await this.settle();
  }

  /** Lets promise chains and zero-delay work run. */
  async settle(): Promise<void> {
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

/** Sidebar and unread answers for a community with the given room ids. */
export function roomsAnswer(...ids: string[]) {
  return { success: true, groups: [], ungroupedRooms: ids.map((id) => ({ id, name: id })) };
}
