// The browser side of the chat harness: the client's own ChatService, ApiService and HTTP
// pipeline in a page of their own, driven by the end-to-end tests through `window.chatHarness`.
import '@angular/compiler';
import { provideZonelessChangeDetection } from '@angular/core';
import { provideHttpClient, withInterceptors } from '@angular/common/http';
import { provideRouter } from '@angular/router';
import { createApplication } from '@angular/platform-browser';
import { Observable, firstValueFrom, last } from 'rxjs';
import { authInterceptor } from '../../../client/foundation/http/auth-interceptor';
import { provideApi } from '../../../client/foundation/http/provide-api';
import { AuthService } from '../../../client/foundation/session/auth-service';
import { ApiService } from '../../../client/api/api-service';
import { ChatService } from '../../../client/realtime/chat-service/chat-service';

const lines: string[] = [];
for (const level of ['log', 'info', 'warn', 'error'] as const) {
  const original = console[level].bind(console);
  console[level] = (...args: unknown[]) => {
    lines.push(args.map((arg) => (arg instanceof Error ? arg.message : String(arg))).join(' '));
    original(...args);
  };
}

const app = await createApplication({
  providers: [
    provideZonelessChangeDetection(),
    provideHttpClient(withInterceptors([authInterceptor])),
    provideRouter([]),
    provideApi(),
  ],
});
const auth = app.injector.get(AuthService);
const api = app.injector.get(ApiService);
const chat = app.injector.get(ChatService);
const received: unknown[] = [];
const arrivals = new Map<string, number>();
// Wall-clock time with sub-millisecond precision, comparable between pages of one machine.
const now = () => performance.timeOrigin + performance.now();
chat.messageReceived$.subscribe((message) => {
  arrivals.set(message.id, now());
  received.push(message);
});

/** The answer of a call, or its failure as status and message, so that tests can read both. */
async function outcome(
  call: Observable<unknown>,
): Promise<{ ok: boolean; body?: unknown; status?: number; message?: string }> {
  try {
    return { ok: true, body: await firstValueFrom(call.pipe(last())) };
  } catch (error) {
    const failure = error as { status?: number; error?: { message?: string }; message?: string };
    return { ok: false, status: failure.status, message: failure.error?.message ?? failure.message };
  }
}

const harness = {
  signIn(token: string, refreshToken: string, user: { id: string; email: string }) {
    auth.saveAuthentication(token, refreshToken, user);
  },
  tokens: () => ({ token: auth.getToken(), refreshToken: auth.getRefreshToken(), signedIn: auth.isAuthenticated() }),
  start: () => chat.start(),
  stop: () => chat.stop(),
  isConnected: () => chat.isConnected(),
  joinCommunity: (communityId: string) => chat.joinCommunity(communityId),
  joinRoom: (roomId: string) => chat.joinRoom(roomId),
  received: () => received,
  lines: () => lines.filter((line) => line.startsWith('[SignalR]')),
  send: (communityId: string, roomId: string, content: string) =>
    firstValueFrom(api.sendChatMessage(communityId, roomId, { content })),
  conversations: () => firstValueFrom(api.getDmConversations()),
  sendTimed: async (communityId: string, roomId: string, content: string) => {
    const sentAt = now();
    const answer = await firstValueFrom(api.sendChatMessage(communityId, roomId, { content }));
    return { id: answer.data?.id ?? '', sentAt };
  },
  arrivals: (ids: string[]) => ids.map((id) => arrivals.get(id) ?? null),
  trySend: (communityId: string, roomId: string, content: string) =>
    outcome(api.sendChatMessage(communityId, roomId, { content })),
  messages: (communityId: string, roomId: string) =>
    firstValueFrom(api.getChatMessages(communityId, roomId, undefined, 50)),
  tryUploadImage: (communityId: string, roomId: string, text: string, type: string) =>
    outcome(api.uploadChatImage(communityId, roomId, new File([text], 'picture.png', { type }))),
};

(window as unknown as { chatHarness: typeof harness }).chatHarness = harness;
document.title = 'ready';
