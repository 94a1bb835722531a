import { Type, WritableSignal, signal } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { provideRouter } from '@angular/router';
import { RouterTestingHarness } from '@angular/router/testing';
import { Subject } from 'rxjs';
import { vi } from 'vitest';
import { Community, CommunityHome } from '../../../api/records/community';
import { InboxMessage } from '../../../api/records/inbox';
import { CommunityEntry } from '../../../community/shell/shell-entries';
import { ShellState } from '../../../community/shell/shell-state';
import { provideApi } from '../../../foundation/http/provide-api';
import { AuthService } from '../../../foundation/session/auth-service';
import { settings } from '../../../foundation/settings/settings';
import {
  ChatService,
  InboxAdminUnreadChange,
  InboxMemberUnreadChange,
  SHELL_HOLDER,
} from '../../chat-service/chat-service';
import { AdminInboxPage } from '../admin-inbox-page/admin-inbox-page';
import { CommunityInboxPage } from '../community-inbox-page/community-inbox-page';

/** An identifier of the service's form, told apart by `n`. */
export const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

/** The community of every inbox test. */
export const C1 = gid(100);

/** The signed-in user of every inbox test. */
export const ME = { id: gid(1), email: 'me@example.com', firstName: 'Mia', lastName: 'Me' };

/** The address of a community's inbox endpoints, with an optional tail. */
export function inboxUrl(communityId: string, tail = ''): string {
  return `${settings.apiUrl}/community/${communityId}/inbox${tail}`;
}

/** The hub as the inbox pages see it: group calls are recorded, and tests play the events. */
export class FakeInboxChat {
  readonly calls: string[] = [];
  readonly inboxMessageReceived$ = new Subject<InboxMessage>();
  readonly inboxBroadcastReceived$ = new Subject<InboxMessage>();
  readonly inboxAdminUnreadChanged$ = new Subject<InboxAdminUnreadChange>();
  readonly inboxMemberUnreadChanged$ = new Subject<InboxMemberUnreadChange>();
  joinInboxThread = this.record('joinInboxThread');
  leaveInboxThread = this.record('leaveInboxThread');
  joinInboxAdmin = this.record('joinInboxAdmin');
  leaveInboxAdmin = this.record('leaveInboxAdmin');

  /** A call names its holder only when it is not the shell, which is what the pages must be. */
  private record(name: string) {
    return (id: string, holder: object = SHELL_HOLDER) => {
      this.calls.push(`${name} ${id}${holder === SHELL_HOLDER ? ' as the shell' : ''}`);
      return Promise.resolve();
    };
  }
}

/** The parts of the shell the inbox pages read and write. */
export class FakeShell {
  readonly selectedAdminCommunity: WritableSignal<Community | null>;
  readonly inboxAdminUnreadCount = signal(0);
  readonly inboxMemberHasUnread = signal(false);
  readonly selectedCommunity: WritableSignal<CommunityEntry>;
  readonly communityHomeData = signal<CommunityHome | null>(null);

  constructor(communityId: string) {
    this.selectedAdminCommunity = signal({ id: communityId, name: 'Engines', description: 'About engines' });
    this.selectedCommunity = signal({ id: communityId, name: 'Engines', initials: 'E', isHome: false });
  }
}

/** An inbox page opened at its address under a fake shell, hub and backend. */
export class InboxHarness<T> {
  readonly backend = TestBed.inject(HttpTestingController);
  private clockFaked = false;

  private constructor(
    readonly router: RouterTestingHarness,
    readonly page: T,
    readonly chat: FakeInboxChat,
    readonly shell: FakeShell,
  ) {}

  /** The member's page of a community. */
  static member(communityId: string): Promise<InboxHarness<CommunityInboxPage>> {
    return InboxHarness.open(CommunityInboxPage, `/app/community/${communityId}/inbox`, communityId);
  }

  /** The administrators' page of the administered community. */
  static admin(communityId: string): Promise<InboxHarness<AdminInboxPage>> {
    return InboxHarness.open(AdminInboxPage, '/app/admin/inbox', communityId);
  }

  private static async open<T>(page: Type<T>, url: string, communityId: string) {
    localStorage.clear();
    const chat = new FakeInboxChat();
    const shell = new FakeShell(communityId);
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([
          { path: 'app/community/:id/inbox', component: CommunityInboxPage },
          { path: 'app/admin/inbox', component: AdminInboxPage },
        ]),
        { provide: ChatService, useValue: chat },
        { provide: ShellState, useValue: shell },
      ],
    });
    TestBed.inject(AuthService).saveAuthentication('token', 'refresh', ME);
    const router = await RouterTestingHarness.create();
    const component = await router.navigateByUrl(url, page);
    return new InboxHarness(router, component, chat, shell);
  }

  get fixture(): ComponentFixture<unknown> {
    return this.router.fixture;
  }

  get root(): HTMLElement {
    return this.router.routeNativeElement!;
  }

  /** The one open request whose address is `url` (query aside), with this method. */
  expect(url: string, method = 'GET'): TestRequest {
    return this.backend.expectOne((request) => request.method === method && request.url === url);
  }

  /** The open requests to `url` (query aside) with this method. */
  requests(url: string, method = 'GET'): TestRequest[] {
    return this.backend.match((request) => request.method === method && request.url === url);
  }

  /** Answers a request and lets the page update. */
  async answer(request: TestRequest, body: object, status = 200): Promise<void> {
    request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
    await this.settle();
  }

  /** Lets answers and events reach the page and the page update. */
  async settle(): Promise<void> {
    if (!this.clockFaked) return this.fixture.whenStable();
    await vi.advanceTimersByTimeAsync(0);
    this.fixture.detectChanges();
  }

  /** From now on time passes only through `advance`. */
  fakeClock(): void {
    vi.useFakeTimers();
    this.clockFaked = true;
  }

  /** Lets `ms` of faked time pass and the page update. */
  async advance(ms: number): Promise<void> {
    await vi.advanceTimersByTimeAsync(ms);
    this.fixture.detectChanges();
  }

  /** The trimmed texts of the elements matching the selector, with runs of white space as one blank. */
  texts(selector: string, scope: ParentNode = this.root): string[] {
    return [...scope.querySelectorAll(selector)].map((node) => node.textContent!.replace(/\s+/g, ' ').trim());
  }

  /** Clicks the first button whose text (white space folded) or label is `label`. */
  async click(label: string, scope: ParentNode = this.root): Promise<void> {
    const button = [...scope.querySelectorAll<HTMLButtonElement>('button')].find(
      (node) => node.textContent!.replace(/\s+/g, ' ').trim() === label || node.getAttribute('aria-label') === label,
    );
    if (!button) throw new Error(`No button "${label}"`);
    button.click();
    await this.settle();
  }

  /** Types into a field as a user would. */
  async type(selector: string, value: string): Promise<void> {
    const field = this.root.querySelector<HTMLInputElement | HTMLTextAreaElement>(selector)!;
    field.value = value;
    field.dispatchEvent(new Event('input'));
    await this.settle();
  }

  /** Presses a key in a field. */
  async press(selector: string, key: string, init: KeyboardEventInit = {}): Promise<KeyboardEvent> {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
    this.root.querySelector(selector)!.dispatchEvent(event);
    await this.settle();
    return event;
  }
}

/** An inbox message for tests. */
export function inboxMessage(
  id: string,
  author: { userId: string; firstName?: string; lastName?: string; role?: number },
  extra: Partial<InboxMessage> = {},
): InboxMessage {
  return {
    id,
    communityId: C1,
    author: { firstName: 'Ada', lastName: 'Lovelace', ...author },
    content: `text of ${id}`,
    createdAt: '2025-01-20T10:00:00Z',
    ...extra,
  };
}
