import { TestBed } from '@angular/core/testing';
import { HttpClient, provideHttpClient, withInterceptors } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { provideRouter } from '@angular/router';
import { ChatService, SHELL_HOLDER } from './chat-service';
import { AUTOMATIC_RECONNECT_DELAYS, HUB_LINK_FACTORY, HubLogger, buildHubLink } from './hub-link';
import { FakeHub } from './fake-hub-link';
import { authInterceptor } from '../../foundation/http/auth-interceptor';
import { AuthService } from '../../foundation/session/auth-service';
import { settings } from '../../foundation/settings/settings';
import { provideApi } from '../../foundation/http/provide-api';

const API = settings.apiUrl;
const USER = { id: '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b', email: 'ada@example.com' };

interface Lines {
  all(): string[];
}

function captureConsole(): Lines {
  const lines: string[] = [];
  for (const level of ['log', 'info', 'warn', 'error'] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
      lines.push(args.map((arg) => (arg instanceof Error ? arg.message : String(arg))).join(' '));
    });
  }
  return { all: () => lines.filter((line) => line.startsWith('[SignalR]')) };
}

function setUp({ signedIn = true } = {}) {
  localStorage.clear();
  const hub = new FakeHub();
  TestBed.configureTestingModule({
    providers: [
      provideHttpClient(withInterceptors([authInterceptor])),
      provideHttpClientTesting(),
      provideApi(),
      provideRouter([]),
      { provide: HUB_LINK_FACTORY, useValue: hub.factory },
    ],
  });
  const auth = TestBed.inject(AuthService);
  if (signedIn) auth.saveAuthentication('access-1', 'refresh-1', USER);
  return {
    hub,
    auth,
    chat: TestBed.inject(ChatService),
    backend: TestBed.inject(HttpTestingController),
    http: TestBed.inject(HttpClient),
    console: captureConsole(),
  };
}

/** Lets pending promise continuations run. */
async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await Promise.resolve();
}

describe('ChatService', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    localStorage.clear();
  });

  describe('start and stop', () => {
    it('collapses two overlapping starts into one connection with one outcome', async () => {
      const { chat, hub, console } = setUp();
      hub.outcomes.push('hold');
      const first = chat.start();
      const second = chat.start();
      expect(second).toBe(first);
      await settle();
      hub.current.finishStart();
      await Promise.all([first, second]);
      expect(hub.links.length).toBe(1);
      expect(chat.isConnected()).toBe(true);
      expect(console.all()).toEqual([
        `[SignalR] Connecting to: ${settings.hubUrl}`,
        '[SignalR] ✓ Connected successfully. Transport: unknown',
      ]);
    });

    it('hands a failed first connect to every caller and schedules no retry', async () => {
      vi.useFakeTimers();
      const { chat, hub, console } = setUp();
      hub.outcomes.push('hold');
      const outcomes = [chat.start(), chat.start()].map((attempt) =>
        attempt.then(
          () => 'ok',
          (error: Error) => error.message,
        ),
      );
      await settle();
      hub.current.finishStart(new Error('refused'));
      expect(await Promise.all(outcomes)).toEqual(['refused', 'refused']);
      expect(chat.isConnected()).toBe(false);
      expect(console.all()).toContain(`[SignalR] ✗ Connection FAILED to ${settings.hubUrl} : refused`);
      await vi.advanceTimersByTimeAsync(600_000);
      expect(hub.links.length).toBe(1);
    });

    it('connects nothing without an access token and says so', async () => {
      const { chat, hub, console } = setUp({ signedIn: false });
      await chat.start();
      expect(hub.links.length).toBe(0);
      expect(console.all()).toEqual(['[SignalR] No auth token — skipping connection']);
    });

    it('asks for the current access token at every negotiation', async () => {
      const { chat, hub, auth } = setUp();
      await chat.start();
      expect(hub.current.settings.accessTokenFactory()).toBe('access-1');
      auth.updateTokens('access-2', 'refresh-2');
      expect(hub.current.settings.accessTokenFactory()).toBe('access-2');
    });

    it('forgets every group at stop, so a later start joins nothing', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      await chat.joinRoom('r1');
      await chat.joinDmConversation('d1');
      await chat.stop();
      expect(hub.links[0]!.stopped).toBe(true);
      await chat.start();
      hub.current.drop();
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual([]);
    });
  });

  describe('joins and leaves', () => {
    it('invokes room and community joins every time but skips remembered conversations, threads and admin groups', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      for (let i = 0; i < 2; i++) {
        await chat.joinRoom('r1');
        await chat.joinCommunity('c1');
        await chat.joinDmConversation('d1');
        await chat.joinInboxThread('t1');
        await chat.joinInboxAdmin('c1');
      }
      expect(hub.current.invoked).toEqual([
        'JoinRoom r1',
        'JoinCommunity c1',
        'JoinDmConversation d1',
        'JoinInboxThread t1',
        'JoinInboxAdmin c1',
        'JoinRoom r1',
        'JoinCommunity c1',
      ]);
    });

    it('does not remember a join the hub refused, and logs it', async () => {
      const { chat, hub, console } = setUp();
      await chat.start();
      hub.current.failingMethods.add('JoinDmConversation');
      await chat.joinDmConversation('d1');
      hub.current.failingMethods.clear();
      await chat.joinDmConversation('d1');
      expect(hub.current.invoked).toEqual(['JoinDmConversation d1', 'JoinDmConversation d1']);
      expect(console.all()).toContain('[SignalR] JoinDmConversation failed: JoinDmConversation refused');
    });

    it('remembers a join asked for while reconnecting without invoking it, and the rejoin joins it', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      hub.current.drop();
      await chat.joinRoom('r1');
      await chat.joinInboxThread('t1');
      expect(hub.current.invoked).toEqual([]);
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual(['JoinRoom r1', 'JoinInboxThread t1']);
    });

    it('joins a group asked for before the first connect once that connect succeeds', async () => {
      const { chat, hub } = setUp();
      await chat.joinCommunity('c1');
      await chat.start();
      expect(hub.current.invoked).toEqual(['JoinCommunity c1']);
    });

    it('joins the remembered groups on the new connection when a start replaces a reconnecting one', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      await chat.joinRoom('r1');
      hub.current.drop();
      await chat.start();
      expect(hub.links.length).toBe(2);
      expect(hub.links[0]!.stopped).toBe(true);
      expect(hub.current.invoked).toEqual(['JoinRoom r1']);
    });

    it('forgets a group left while disconnected, so the rejoin skips it', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      await chat.joinRoom('r1');
      await chat.joinRoom('r2');
      hub.current.drop();
      await chat.leaveRoom('r1');
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual(['JoinRoom r1', 'JoinRoom r2', 'JoinRoom r2']);
    });

    it.each<[string, (chat: ChatService) => Promise<void>, string]>([
      ['direct-message conversation', (chat) => chat.joinDmConversation('g1'), 'JoinDmConversation'],
      ['inbox thread', (chat) => chat.joinInboxThread('g1'), 'JoinInboxThread'],
      ["administrators' inbox group", (chat) => chat.joinInboxAdmin('g1'), 'JoinInboxAdmin'],
    ])(
      'forgets a remembered %s whose rejoin the hub refused, so a later join asks again',
      async (_kind, join, method) => {
        const { chat, hub } = setUp();
        await chat.start();
        hub.current.drop();
        await join(chat);
        hub.current.failingMethods.add(method);
        hub.current.reconnect();
        await settle();
        hub.current.failingMethods.clear();
        await join(chat);
        expect(hub.current.invoked).toEqual([`${method} g1`, `${method} g1`]);
      },
    );

    it('keeps a group whose rejoin was lost with its connection, so the next rejoin asks again', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      hub.current.drop();
      await chat.joinInboxThread('t1');
      hub.current.failingMethods.add('JoinInboxThread');
      hub.current.reconnect();
      hub.current.drop();
      await settle();
      hub.current.failingMethods.clear();
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual(['JoinInboxThread t1', 'JoinInboxThread t1']);
    });

    it('rejoins communities, rooms, conversations, threads and admin groups in that order, going on past a failure', async () => {
      const { chat, hub, console } = setUp();
      await chat.start();
      await chat.joinInboxAdmin('c2');
      await chat.joinInboxThread('t1');
      await chat.joinDmConversation('d1');
      await chat.joinRoom('r2');
      await chat.joinRoom('r1');
      await chat.joinCommunity('c1');
      hub.current.invoked.length = 0;
      hub.current.failingMethods.add('JoinRoom');
      hub.current.drop();
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual([
        'JoinCommunity c1',
        'JoinRoom r2',
        'JoinRoom r1',
        'JoinDmConversation d1',
        'JoinInboxThread t1',
        'JoinInboxAdmin c2',
      ]);
      expect(console.all().filter((line) => line.includes('Rejoin room failed'))).toHaveLength(2);
    });

    it('sends typing signals only while connected and never queues them', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      await chat.sendTyping('r1');
      hub.current.drop();
      await chat.sendDmTyping('d1');
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual(['SendTyping r1']);
    });
  });

  describe('group holders', () => {
    type Holds = (chat: ChatService, groupId: string, holder: object) => Promise<void>;
    const KINDS: [string, Holds, Holds, string, string][] = [
      [
        'community',
        (c, g, h) => c.joinCommunity(g, h),
        (c, g, h) => c.leaveCommunity(g, h),
        'JoinCommunity',
        'LeaveCommunity',
      ],
      ['room', (c, g, h) => c.joinRoom(g, h), (c, g, h) => c.leaveRoom(g, h), 'JoinRoom', 'LeaveRoom'],
      [
        'conversation',
        (c, g, h) => c.joinDmConversation(g, h),
        (c, g, h) => c.leaveDmConversation(g, h),
        'JoinDmConversation',
        'LeaveDmConversation',
      ],
      [
        'inbox thread',
        (c, g, h) => c.joinInboxThread(g, h),
        (c, g, h) => c.leaveInboxThread(g, h),
        'JoinInboxThread',
        'LeaveInboxThread',
      ],
      [
        "administrators' inbox group",
        (c, g, h) => c.joinInboxAdmin(g, h),
        (c, g, h) => c.leaveInboxAdmin(g, h),
        'JoinInboxAdmin',
        'LeaveInboxAdmin',
      ],
    ];
    const HOLDERS: Record<string, object> = { shell: SHELL_HOLDER, page: { holder: 'page' } };
    // Steps ("+page" joins for a page, "-shell" leaves for the shell), whether the hub was told to
    // leave, and whether a reconnect joins the group again.
    const SCENARIOS: [string, boolean, boolean][] = [
      ['+shell +page -page', false, true],
      ['+shell +page -page -shell', true, false],
      ['+shell +shell -shell', true, false],
      ['+shell -page', false, true],
      ['-shell', false, false],
    ];
    const CASES = KINDS.flatMap((kind) => SCENARIOS.map((scenario) => [kind[0], ...scenario, kind] as const));

    it.each(CASES)('%s: %s', async (_kind, steps, leaves, rejoins, [, join, leave, joinMethod, leaveMethod]) => {
      const { chat, hub } = setUp();
      await chat.start();
      for (const step of steps.split(' ')) {
        await (step.startsWith('+') ? join : leave)(chat, 'g1', HOLDERS[step.slice(1)]!);
      }
      expect(hub.current.invoked.filter((call) => call.startsWith('Leave'))).toEqual(
        leaves ? [`${leaveMethod} g1`] : [],
      );
      if (!steps.includes('+')) expect(hub.current.invoked).toEqual([]);
      hub.current.invoked.length = 0;
      hub.current.drop();
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual(rejoins ? [`${joinMethod} g1`] : []);
    });

    it('keeps a group held anew after a refused join was let go, so the refusal forgets only the old hold', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      hub.current.failingMethods.add('JoinInboxAdmin');
      const refused = chat.joinInboxAdmin('c1');
      void chat.leaveInboxAdmin('c1');
      hub.current.failingMethods.clear();
      await chat.joinInboxAdmin('c1', HOLDERS['page']);
      await refused;
      hub.current.invoked.length = 0;
      hub.current.drop();
      hub.current.reconnect();
      await settle();
      expect(hub.current.invoked).toEqual(['JoinInboxAdmin c1']);
    });
  });

  describe('streams', () => {
    it('republishes events, the two-argument ones as pairs, and keeps feeding subscribers across connections', async () => {
      vi.useFakeTimers();
      const { chat, hub } = setUp();
      localStorage.removeItem('auth_refresh_token');
      const admin: unknown[] = [];
      const member: unknown[] = [];
      const messages: unknown[] = [];
      chat.inboxAdminUnreadChanged$.subscribe((item) => admin.push(item));
      chat.inboxMemberUnreadChanged$.subscribe((item) => member.push(item));
      chat.messageReceived$.subscribe((item) => messages.push(item));
      await chat.start();
      hub.current.emit('InboxAdminUnreadChanged', 'c1', 3);
      hub.current.emit('InboxMemberUnreadChanged', 'c1', 't9');
      hub.current.emit('ReceiveMessage', { id: 'm1' });
      hub.current.close();
      await vi.advanceTimersByTimeAsync(5000);
      expect(hub.links.length).toBe(2);
      hub.current.emit('ReceiveMessage', { id: 'm2' });
      expect(admin).toEqual([{ communityId: 'c1', unreadCount: 3 }]);
      expect(member).toEqual([{ communityId: 'c1', threadId: 't9' }]);
      expect(messages).toEqual([{ id: 'm1' }, { id: 'm2' }]);
    });

    it('gives a late subscriber nothing from before it subscribed', async () => {
      const { chat, hub } = setUp();
      await chat.start();
      hub.current.emit('UserOnline', 'u1');
      const online: string[] = [];
      chat.userOnline$.subscribe((userId) => online.push(userId));
      hub.current.emit('UserOnline', 'u2');
      expect(online).toEqual(['u2']);
    });
  });

  describe('reconnecting', () => {
    it('builds connections whose automatic retries wait 0, 1, 2, 5, 10, 15, 30, 30, 60 and 60 seconds, then stop', () => {
      const connection = buildHubLink({
        url: 'http://127.0.0.1:1/hubs/chat',
        accessTokenFactory: () => '',
        logger: new HubLogger(),
      });
      // The policy is the client's own; reading it checks what the builder was given.
      const policy = (
        connection as unknown as { _reconnectPolicy: { nextRetryDelayInMilliseconds(c: object): number | null } }
      )._reconnectPolicy;
      const delays = Array.from({ length: 11 }, (_, previousRetryCount) =>
        policy.nextRetryDelayInMilliseconds({
          previousRetryCount,
          elapsedMilliseconds: 0,
          retryReason: new Error('drop'),
        }),
      );
      expect(delays).toEqual([...AUTOMATIC_RECONNECT_DELAYS, null]);
    });

    it('retries by hand after 5, 10, 30, 60, 120 and 120 seconds with numbered attempts, then rejoins', async () => {
      vi.useFakeTimers();
      const { chat, hub, console, backend } = setUp();
      localStorage.removeItem('auth_refresh_token');
      await chat.start();
      await chat.joinRoom('r1');
      hub.outcomes.push('fail', 'fail', 'fail', 'fail', 'fail', 'ok');
      hub.current.close();
      for (const delay of [5000, 10000, 30000, 60000, 120000]) {
        await vi.advanceTimersByTimeAsync(delay - 1);
        const built = hub.links.length;
        await vi.advanceTimersByTimeAsync(1);
        expect(hub.links.length).toBe(built + 1);
      }
      await vi.advanceTimersByTimeAsync(120000);
      expect(chat.isConnected()).toBe(true);
      expect(hub.current.invoked).toEqual(['JoinRoom r1']);
      expect(console.all().filter((line) => line.startsWith('[SignalR] Manual reconnect attempt'))).toEqual([
        '[SignalR] Manual reconnect attempt 1 in 5s...',
        '[SignalR] Manual reconnect attempt 2 in 10s...',
        '[SignalR] Manual reconnect attempt 3 in 30s...',
        '[SignalR] Manual reconnect attempt 4 in 60s...',
        '[SignalR] Manual reconnect attempt 5 in 120s...',
        '[SignalR] Manual reconnect attempt 6 in 120s...',
      ]);
      expect(console.all()).toContain('[SignalR] Manual reconnect succeeded — rejoining groups');
      backend.verify();
    });

    it('cancels a pending manual reconnect at stop', async () => {
      vi.useFakeTimers();
      const { chat, hub } = setUp();
      await chat.start();
      hub.current.close();
      await chat.stop();
      await vi.advanceTimersByTimeAsync(600_000);
      expect(hub.links.length).toBe(1);
      expect(chat.isConnected()).toBe(false);
    });

    it('reconnects nothing after a sign-out while reconnecting, neither from the close nor from a firing timer', async () => {
      vi.useFakeTimers();
      const { chat, hub, auth, backend } = setUp();
      auth.registerLogoutCleanup(() => chat.stop());
      await chat.start();
      hub.current.close();
      await vi.advanceTimersByTimeAsync(5000);
      // The timer fired and the attempt waits for its quiet refresh; the user signs out meanwhile.
      const refresh = backend.expectOne(`${API}/auth/refresh`);
      await auth.logout();
      refresh.flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
      await vi.advanceTimersByTimeAsync(600_000);
      expect(hub.links.length).toBe(1);
      expect(hub.links[0]!.stopped).toBe(true);
    });

    it('ends the manual cycle when the refresh leaves no access token', async () => {
      vi.useFakeTimers();
      const { chat, hub, console } = setUp();
      localStorage.removeItem('auth_refresh_token');
      await chat.start();
      localStorage.removeItem('auth_token');
      hub.current.close();
      await vi.advanceTimersByTimeAsync(600_000);
      expect(hub.links.length).toBe(1);
      expect(console.all()).toContain('[SignalR] No auth token — stopping reconnect');
    });
  });

  describe('quiet token refresh', () => {
    it('renews once for the hub and a REST 401 arriving together, and both use the new token', async () => {
      const { chat, hub, auth, backend, http } = setUp();
      await chat.start();
      hub.current.drop();
      let answer: unknown;
      http.get(`${API}/dm/conversations`).subscribe((body) => (answer = body));
      backend.expectOne(`${API}/dm/conversations`).flush({}, { status: 401, statusText: 'Unauthorized' });
      const renewal = backend.expectOne(`${API}/auth/refresh`);
      expect(renewal.request.body).toEqual({ refreshToken: 'refresh-1' });
      renewal.flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
      const repeat = backend.expectOne(`${API}/dm/conversations`);
      expect(repeat.request.headers.get('Authorization')).toBe('Bearer access-2');
      repeat.flush({ success: true });
      await settle();
      expect(answer).toEqual({ success: true });
      expect([auth.getToken(), auth.getRefreshToken()]).toEqual(['access-2', 'refresh-2']);
      expect(hub.current.settings.accessTokenFactory()).toBe('access-2');
      backend.verify();
    });

    it('waits for a renewal the HTTP pipeline already has in flight instead of starting another', async () => {
      const { chat, hub, backend, http, auth } = setUp();
      await chat.start();
      http.get(`${API}/notifications`).subscribe();
      backend.expectOne(`${API}/notifications`).flush({}, { status: 401, statusText: 'Unauthorized' });
      hub.current.drop();
      backend.expectOne(`${API}/auth/refresh`).flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
      backend.expectOne(`${API}/notifications`).flush({ success: true });
      await settle();
      expect(auth.getRefreshToken()).toBe('refresh-2');
      backend.verify();
    });

    it('reconnects with the new token after a renewal whose REST caller left before the answer', async () => {
      vi.useFakeTimers();
      const { chat, hub, backend, http } = setUp();
      await chat.start();
      const abandoned = http.get(`${API}/notifications`).subscribe();
      backend.expectOne(`${API}/notifications`).flush({}, { status: 401, statusText: 'Unauthorized' });
      const renewal = backend.expectOne(`${API}/auth/refresh`);
      abandoned.unsubscribe();
      hub.current.close();
      await vi.advanceTimersByTimeAsync(5000);
      renewal.flush({ success: true, token: 'access-2', refreshToken: 'refresh-2' });
      await vi.advanceTimersByTimeAsync(0);
      expect(hub.links.length).toBe(2);
      expect(chat.isConnected()).toBe(true);
      expect(hub.current.settings.accessTokenFactory()).toBe('access-2');
      backend.verify();
    });

    it('only warns when the refresh fails, keeping the tokens and the session', async () => {
      const { chat, hub, auth, backend, console } = setUp();
      await chat.start();
      hub.current.drop();
      backend
        .expectOne(`${API}/auth/refresh`)
        .flush({ message: 'revoked' }, { status: 401, statusText: 'Unauthorized' });
      await settle();
      expect(console.all()).toContain('[SignalR] Token refresh failed before reconnect');
      expect([auth.getToken(), auth.getRefreshToken(), auth.isAuthenticated()]).toEqual([
        'access-1',
        'refresh-1',
        true,
      ]);
    });
  });

  it('notes the transport the negotiation chose and passes the client lines on under its tag', () => {
    const console = captureConsole();
    const logger = new HubLogger();
    logger.log(1, "Selecting transport 'WebSockets'.");
    logger.log(2, "Using HubProtocol 'json'.");
    expect(logger.transport).toBe('WebSockets');
    expect(console.all()).toEqual(["[SignalR] Using HubProtocol 'json'."]);
  });
});
