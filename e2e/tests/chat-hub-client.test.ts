import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Browser } from 'playwright-core';
import { ChatClient, launchBrowser } from '../support/chat-harness.ts';
import { startService } from '../support/service.ts';
import type { LocalService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { getJson, registerAccount, signInDemo } from '../support/accounts.ts';

// The client's ChatService against a real local service: two signed-in members of one room.

interface Message {
  id: string;
  content: string;
  chatRoomId: string;
}

async function firstCommunity(url: string, token: string): Promise<string> {
  const answer = await getJson<{ communities: { id: string; name: string }[] }>(url, '/community/mine', token);
  const community = answer.communities.find((c) => c.name === 'Analytical Engines');
  assert.ok(community, 'the demo community');
  return community.id;
}

/** A fresh open room, made by the community's owner. */
async function createRoom(url: string, ownerToken: string, communityId: string, name: string): Promise<string> {
  const base = `${url}/api/community/${communityId}/chatrooms`;
  const created = await fetch(base, {
    method: 'POST',
    headers: { Authorization: `Bearer ${ownerToken}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ name, isActive: true, isAdminOnly: false, isFree: true, planIds: [] }),
  });
  assert.equal(created.status, 200, await created.clone().text());
  const list = await getJson<{ rooms: { id: string; name: string }[] }>(
    url,
    `/community/${communityId}/chatrooms`,
    ownerToken,
  );
  const room = list.rooms.find((r) => r.name === name);
  assert.ok(room, 'the new room is listed');
  return room.id;
}

async function signedInClient(browser: Browser, service: LocalService, email: string): Promise<ChatClient> {
  const session = await signInDemo(service.url, email);
  const client = await ChatClient.open(browser, service.url);
  await client.run('signIn', session.token, session.refreshToken, session.user);
  return client;
}

function hasMessage(id: string) {
  return (messages: Message[]) => messages.some((message) => message.id === id);
}

describe('ChatService against the local service', () => {
  let browser: Browser;
  const services: LocalService[] = [];

  before(async () => {
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    for (const service of services) await service.stop();
    await stopAll();
  });

  it('delivers a message sent over REST by one member to the other member in the room, with its stored id', async () => {
    const service = await startService({ demo: true });
    services.push(service);
    const ada = await signedInClient(browser, service, 'ada@example.com');
    const grace = await signedInClient(browser, service, 'grace@example.com');
    const owner = await signInDemo(service.url, 'ada@example.com');
    const communityId = await firstCommunity(service.url, owner.token);
    const roomId = await createRoom(service.url, owner.token, communityId, 'hub-delivery');

    for (const client of [ada, grace]) {
      await client.run('start');
      await client.run('joinCommunity', communityId);
      await client.run('joinRoom', roomId);
    }
    const sent = await ada.run<{ success: boolean; data: Message }>('send', communityId, roomId, 'Hello from Ada');
    assert.equal(sent.success, true);
    const received = await grace.until<Message[]>(
      'received',
      hasMessage(sent.data.id),
      'the message on the other client',
    );
    const message = received.find((m) => m.id === sent.data.id)!;
    assert.deepEqual([message.content, message.chatRoomId], ['Hello from Ada', roomId]);
  });

  it('reconnects after the service is killed and restarted, rejoins its groups and receives the next message', async () => {
    const service = await startService({ demo: true });
    services.push(service);
    const owner = await signInDemo(service.url, 'ada@example.com');
    const communityId = await firstCommunity(service.url, owner.token);
    const roomId = await createRoom(service.url, owner.token, communityId, 'hub-restart');
    const grace = await signedInClient(browser, service, 'grace@example.com');
    await grace.run('start');
    await grace.run('joinCommunity', communityId);
    await grace.run('joinRoom', roomId);

    await service.kill();
    await grace.until<boolean>('isConnected', (connected) => !connected, 'the drop to be noticed');
    await service.resume();
    await grace.until<boolean>('isConnected', (connected) => connected, 'the reconnect', 30_000);
    const lines = await grace.run<string[]>('lines');
    assert.ok(lines.includes('[SignalR] Reconnected — rejoining groups'), lines.join('\n'));

    const fresh = await signInDemo(service.url, 'ada@example.com');
    const ada = await ChatClient.open(browser, service.url);
    await ada.run('signIn', fresh.token, fresh.refreshToken, fresh.user);
    // The rejoin runs just after the reconnect; a message sent once it settled must arrive.
    let delivered: Message | undefined;
    for (let attempt = 0; attempt < 20 && !delivered; attempt++) {
      const sent = await ada.run<{ data: Message }>('send', communityId, roomId, `after the restart ${attempt}`);
      const received = await grace
        .until<Message[]>('received', hasMessage(sent.data.id), 'the next message', 1_000)
        .catch(() => null);
      delivered = received?.find((m) => m.id === sent.data.id);
    }
    assert.ok(delivered, 'a message after the restart arrived');
  });

  it('renews an access token that expired during the outage once, shared with a REST 401, and keeps the session', async () => {
    const service = await startService({ demo: true, args: ['--access-token-seconds', '10'] });
    services.push(service);
    const owner = await signInDemo(service.url, 'ada@example.com');
    const communityId = await firstCommunity(service.url, owner.token);
    const grace = await signedInClient(browser, service, 'grace@example.com');
    const refreshBodies: string[] = [];
    grace.page.on('request', (request) => {
      if (request.url().endsWith('/api/auth/refresh')) refreshBodies.push(request.postData() ?? '');
    });
    await grace.run('start');
    await grace.run('joinCommunity', communityId);
    const before = await grace.run<{ refreshToken: string }>('tokens');

    // A frozen service answers nothing, so the client notices the outage only by its server
    // time-out. A REST call made at the start of the outage and the hub's quiet refresh then
    // wait together; the REST call's 401 comes back while the refresh is still unanswered.
    service.freeze();
    const rest = grace.run<{ success: boolean }>('conversations');
    await grace.until<boolean>('isConnected', (connected) => !connected, 'the outage to be noticed', 45_000);
    await new Promise((resolve) => setTimeout(resolve, 500));
    service.thaw();

    assert.equal((await rest).success, true);
    await grace.until<boolean>('isConnected', (connected) => connected, 'the reconnect', 30_000);
    const after = await grace.run<{ refreshToken: string; signedIn: boolean }>('tokens');
    assert.equal(after.signedIn, true);
    assert.notEqual(after.refreshToken, before.refreshToken);
    // Every renewal spent a different refresh token; reusing one would have ended the session.
    const spent = refreshBodies.map((body) => (JSON.parse(body) as { refreshToken: string }).refreshToken);
    assert.equal(new Set(spent).size, spent.length, `refresh tokens spent: ${spent.join(', ')}`);
    assert.equal(spent[0], before.refreshToken);
    assert.equal((await grace.run<{ success: boolean }>('conversations')).success, true);
  });

  it('refuses bad input with a clear error and stores nothing', async () => {
    const service = await startService({ demo: true });
    services.push(service);
    const owner = await signInDemo(service.url, 'ada@example.com');
    const communityId = await firstCommunity(service.url, owner.token);
    const roomId = await createRoom(service.url, owner.token, communityId, 'hub-bad-input');
    const ada = await signedInClient(browser, service, 'ada@example.com');

    const tooLong = await ada.run<{ ok: boolean; status: number; message: string }>(
      'trySend',
      communityId,
      roomId,
      'x'.repeat(4001),
    );
    assert.deepEqual([tooLong.ok, tooLong.status], [false, 400]);
    assert.match(tooLong.message, /too long/);
    const upload = await ada.run<{ ok: boolean; status: number; message: string }>(
      'tryUploadImage',
      communityId,
      roomId,
      'not a picture',
      'image/png',
    );
    assert.deepEqual([upload.ok, upload.status], [false, 400]);
    assert.ok(upload.message, 'the refusal says why');
    const stored = await ada.run<{ messages: Message[] }>('messages', communityId, roomId);
    assert.deepEqual(stored.messages, []);

    // Someone outside the community may not join its room: the join is refused and logged,
    // and the room's messages never reach them.
    const stranger = await registerAccount(service.url, {
      email: 'stranger@example.com',
      password: 'stranger-password-1',
    });
    const outsider = await ChatClient.open(browser, service.url);
    await outsider.run('signIn', stranger.token, stranger.refreshToken, {
      id: 'unused',
      email: 'stranger@example.com',
    });
    await outsider.run('start');
    await outsider.run('joinRoom', roomId);
    const lines = await outsider.run<string[]>('lines');
    assert.ok(
      lines.some((line) => line.startsWith('[SignalR] JoinRoom failed:')),
      lines.join('\n'),
    );
    const sent = await ada.run<{ data: Message }>('send', communityId, roomId, 'members only');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const received = await outsider.run<Message[]>('received');
    assert.ok(!received.some((message) => message.id === sent.data.id));
  });
});
