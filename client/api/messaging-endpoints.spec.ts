import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpEventType } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Observable } from 'rxjs';
import { ApiService } from './api-service';
import { FollowService } from './follow-service';
import { PublicProfileService } from './public-profile-service';
import { InvalidPathValueError } from './api-path';
import { EmptyMessageError } from './message-body';
import { UploadEvent } from './api-client';
import { TEST_API_URL, TestSession, provideTestApi } from './testing/test-api';

const C = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const R = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';
const M = '0b1c2d3e-4f50-4617-8a9b-acbdcedfe0f1';
const U = 'aa8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';

interface Services {
  api: ApiService;
  profiles: PublicProfileService;
  follows: FollowService;
}

function setUp() {
  const session = new TestSession();
  TestBed.configureTestingModule({
    providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi(session)],
  });
  const services: Services = {
    api: TestBed.inject(ApiService),
    profiles: TestBed.inject(PublicProfileService),
    follows: TestBed.inject(FollowService),
  };
  return { ...services, session, backend: TestBed.inject(HttpTestingController) };
}

describe('messaging and account endpoints', () => {
  it.each<[string, (s: Services) => Observable<unknown>, string, string, unknown]>([
    [
      'getChatMessages, first page',
      (s) => s.api.getChatMessages(C, R, undefined, 50),
      'GET',
      `/community/${C}/chatrooms/${R}/messages?pageSize=50`,
      null,
    ],
    [
      'getChatMessages, older page',
      (s) => s.api.getChatMessages(C, R, '2026-01-01T10:00:00+01:00', 50),
      'GET',
      `/community/${C}/chatrooms/${R}/messages?before=2026-01-01T10%3A00%3A00%2B01%3A00&pageSize=50`,
      null,
    ],
    [
      'sendChatMessage with one image and no text',
      (s) => s.api.sendChatMessage(C, R, { content: '', imageUrls: ['/uploads/a.png'], mentionedUserIds: [] }),
      'POST',
      `/community/${C}/chatrooms/${R}/messages`,
      { content: '\u200B', imageUrls: ['/uploads/a.png'] },
    ],
    [
      'sendChatMessage with a reply and mentions',
      (s) =>
        s.api.sendChatMessage(C, R, { content: 'hi @Ada', replyToMessageId: M, mentionedUserIds: [U], imageUrls: [] }),
      'POST',
      `/community/${C}/chatrooms/${R}/messages`,
      { content: 'hi @Ada', replyToMessageId: M, mentionedUserIds: [U] },
    ],
    [
      'sendDmMessage never sends mentions',
      (s) => s.api.sendDmMessage(C, { content: 'x', mentionedUserIds: [U] } as never),
      'POST',
      `/dm/conversations/${C}/messages`,
      { content: 'x' },
    ],
    [
      'editChatMessage trims',
      (s) => s.api.editChatMessage(C, R, M, '  fixed  '),
      'PUT',
      `/community/${C}/chatrooms/${R}/messages/${M}`,
      { content: 'fixed' },
    ],
    [
      'markChatRoomAsRead without a time',
      (s) => s.api.markChatRoomAsRead(C, R),
      'PUT',
      `/community/${C}/chatrooms/${R}/read`,
      {},
    ],
    [
      'reorderChatRooms',
      (s) => s.api.reorderChatRooms(C, [{ id: R, sortOrder: 0 }]),
      'PUT',
      `/community/${C}/chatrooms/reorder`,
      { items: [{ id: R, sortOrder: 0 }] },
    ],
    ['searchDmUsers without text', (s) => s.api.searchDmUsers(''), 'GET', '/dm/users', null],
    [
      'getInboxThreads as the administrators ask',
      (s) => s.api.getInboxThreads(C, { page: 1, pageSize: 100, search: '' }),
      'GET',
      `/community/${C}/inbox?page=1&pageSize=100`,
      null,
    ],
    [
      'broadcastInboxMessage to all',
      (s) => s.api.broadcastInboxMessage(C, { content: ' news ', sendToAll: true, memberIds: [U] }),
      'POST',
      `/community/${C}/inbox/broadcast`,
      { content: 'news', sendToAll: true, memberIds: [] },
    ],
    ['getNotifications, first page', (s) => s.api.getNotifications(20), 'GET', '/notifications?pageSize=20', null],
    ['markNotificationRead', (s) => s.api.markNotificationRead(M), 'PATCH', `/notifications/${M}/read`, {}],
    [
      'checkUsername encodes the name',
      (s) => s.api.checkUsername('ada/../x?y'),
      'GET',
      '/user/check-username/ada%2F..%2Fx%3Fy',
      null,
    ],
    [
      'deleteAccount sends its body with DELETE',
      (s) => s.api.deleteAccount('secret'),
      'DELETE',
      '/user/account',
      { password: 'secret' },
    ],
    [
      'submitReport of a user names no community',
      (s) => s.api.submitReport({ contentType: 'user', contentId: U, reason: 'spam', communityId: C }),
      'POST',
      '/reports',
      { contentType: 'user', contentId: U, reason: 'spam' },
    ],
    [
      'PublicProfileService.getProfile encodes the name',
      (s) => s.profiles.getProfile('ada lovelace#1'),
      'GET',
      '/public/profiles/ada%20lovelace%231',
      null,
    ],
    [
      'PublicProfileService.getProfileById',
      (s) => s.profiles.getProfileById(U),
      'GET',
      `/public/profiles/by-id/${U}`,
      null,
    ],
    ['FollowService.follow', (s) => s.follows.follow(U), 'POST', `/follows/${U}`, {}],
    ['FollowService.unfollow', (s) => s.follows.unfollow(U), 'DELETE', `/follows/${U}`, null],
  ])('%s', (_case, send, method, path, body) => {
    const { backend, ...services } = setUp();
    send(services).subscribe();
    const request = backend.expectOne((r) => r.urlWithParams === TEST_API_URL + path);
    expect(request.request.method).toBe(method);
    expect(request.request.body).toEqual(body);
    backend.verify();
  });

  it.each<[string, (s: Services) => Observable<unknown>, new (...args: never[]) => Error]>([
    ['a slug where a room id belongs', (s) => s.api.getChatMessages(C, 'general'), InvalidPathValueError],
    [
      'a path trick in a message id',
      (s) => s.api.deleteChatMessage(C, R, `${M}/../../../../user/account`),
      InvalidPathValueError,
    ],
    ['a crafted conversation id', (s) => s.api.markDmAsRead('../../blocks'), InvalidPathValueError],
    ['a crafted thread id', (s) => s.api.markInboxThreadRead(C, 'my-thread'), InvalidPathValueError],
    ['a crafted group id', (s) => s.api.deleteChatRoomGroup(C, 'reorder'), InvalidPathValueError],
    ['a crafted session id', (s) => s.api.revokeSession('..'), InvalidPathValueError],
    ['a crafted user id to block', (s) => s.api.blockUser(`${U}/status`), InvalidPathValueError],
    ['a crafted user id to follow', (s) => s.follows.getFollowStatus('ada'), InvalidPathValueError],
    ['a target user that is no id', (s) => s.api.startDmConversation('ada@example.com'), InvalidPathValueError],
    ['a user name with a blank', (s) => s.api.checkUsername('ada lovelace'), InvalidPathValueError],
    ['the profile name ".."', (s) => s.profiles.getProfile('..'), InvalidPathValueError],
    [
      'a message with nothing in it',
      (s) => s.api.sendChatMessage(C, R, { content: '   ', imageUrls: [''] }),
      EmptyMessageError,
    ],
    ['an edit to blank text', (s) => s.api.editDmMessage(C, M, ' \n '), EmptyMessageError],
    ['a blank inbox message', (s) => s.api.sendInboxMessage(C, ''), EmptyMessageError],
    [
      'a broadcast to nobody',
      (s) => s.api.broadcastInboxMessage(C, { content: 'x', sendToAll: false, memberIds: [] }),
      EmptyMessageError,
    ],
  ])('fails at once and sends nothing for %s', (_case, send, kind) => {
    const { backend, ...services } = setUp();
    let failure: unknown;
    send(services).subscribe({ error: (error: unknown) => (failure = error) });
    expect(failure).toBeInstanceOf(kind);
    backend.verify();
  });

  it('names the current session only when a refresh token is stored', () => {
    const { api, backend, session } = setUp();
    api.getSessions().subscribe();
    expect(backend.expectOne(`${TEST_API_URL}/user/sessions`).request.headers.has('X-Current-Token')).toBe(false);
    session.refreshToken = 'refresh-1';
    api.revokeAllOtherSessions().subscribe();
    const revoke = backend.expectOne(`${TEST_API_URL}/user/sessions`);
    expect([revoke.request.method, revoke.request.headers.get('X-Current-Token')]).toEqual(['DELETE', 'refresh-1']);
  });

  it('reports upload progress as whole percentages, then the answer', () => {
    const { api, backend } = setUp();
    const events: UploadEvent<unknown>[] = [];
    api.uploadChatFile(C, R, new Blob(['pdf'])).subscribe((event) => events.push(event));
    const request = backend.expectOne(`${TEST_API_URL}/community/${C}/chatrooms/${R}/messages/upload-file`);
    expect([...(request.request.body as FormData).keys()]).toEqual(['file']);
    request.event({ type: HttpEventType.UploadProgress, loaded: 1, total: 3 });
    request.event({ type: HttpEventType.UploadProgress, loaded: 5 });
    request.flush({ success: true, fileUrl: '/f' });
    expect(events).toEqual([
      { kind: 'progress', percent: 33 },
      { kind: 'done', body: { success: true, fileUrl: '/f' } },
    ]);
  });
});
