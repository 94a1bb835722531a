import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { HubConnectionBuilder, LogLevel } from '@microsoft/signalr';
import type { HubConnection } from '@microsoft/signalr';
import { stopAll } from '../support/processes.ts';
import { startService } from '../support/service.ts';
import { signInDemo } from '../support/accounts.ts';

// The hub as the official client sees it, against a real service with the demo world.
const RS = '\x1e';

/** The access token of a demo user. */
async function demoToken(url: string, email: string): Promise<string> {
  return (await signInDemo(url, email)).token;
}

async function communityIds(url: string, token: string): Promise<string[]> {
  const response = await fetch(`${url}/api/community/mine`, { headers: { Authorization: `Bearer ${token}` } });
  const body = (await response.json()) as { communities: { id: string }[] };
  return body.communities.map((c) => c.id);
}

function connect(url: string, token: () => string, delays = [0, 200, 500, 1000, 1000, 1000]): HubConnection {
  return new HubConnectionBuilder()
    .withUrl(`${url}/hubs/chat`, { accessTokenFactory: token })
    .withAutomaticReconnect(delays)
    .configureLogging(LogLevel.None)
    .build();
}

function nextEvent<T>(connection: HubConnection, name: string): Promise<T> {
  return new Promise((resolve) => {
    const handler = (value: T) => {
      connection.off(name, handler);
      resolve(value);
    };
    connection.on(name, handler);
  });
}

interface RoomEntry {
  id: string;
  name: string;
}

async function roomsOf(url: string, token: string, community: string): Promise<RoomEntry[]> {
  const response = await fetch(`${url}/api/community/${community}/chatrooms/sidebar`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  const body = (await response.json()) as { groups: { rooms: RoomEntry[] }[]; ungroupedRooms: RoomEntry[] };
  return [...body.ungroupedRooms, ...body.groups.flatMap((g) => g.rooms)];
}

async function roomNamed(url: string, token: string, community: string, name: string): Promise<string> {
  const room = (await roomsOf(url, token, community)).find((r) => r.name === name);
  assert.ok(room, `the demo room #${name}`);
  return room.id;
}

/** Rejects when the promise has not settled within the time, so a missing event fails the test instead of hanging it. */
function within<T>(promise: Promise<T>, ms: number, what: string): Promise<T> {
  return Promise.race([
    promise,
    new Promise<T>((_, reject) => setTimeout(() => reject(new Error(`no ${what} within ${ms} ms`)), ms).unref()),
  ]);
}

describe('real-time hub', () => {
  const connections: HubConnection[] = [];
  after(async () => {
    await Promise.all(connections.map((c) => c.stop().catch(() => undefined)));
    await stopAll();
  });

  it('negotiates, joins the groups a member may read and refuses the others', async () => {
    const service = await startService({ demo: true });
    const { url } = service;
    const token = await demoToken(url, 'ada@example.com');
    const [community] = await communityIds(url, token);
    const hub = connect(url, () => token);
    connections.push(hub);
    await hub.start();
    assert.equal(hub.connectionId !== null, true);

    await hub.invoke('JoinCommunity', community);
    await assert.rejects(hub.invoke('JoinCommunity', '00000000-0000-0000-0000-000000000000'), /access/);
    await assert.rejects(hub.invoke('JoinRoom', 'no-such-room'), /access/);
    await assert.rejects(hub.invoke('NoSuchMethod', 'x'), /Unknown hub method/);

    // Presence reaches members of a shared community when another member connects.
    const online = nextEvent<string>(hub, 'UserOnline');
    const graceToken = await demoToken(url, 'grace@example.com');
    const grace = connect(url, () => graceToken);
    connections.push(grace);
    await grace.start();
    assert.match(await online, /^[0-9a-f-]{36}$/);
    await grace.stop();
    await hub.stop();
    await service.stop();
  });

  it('takes the token from the query of a raw WebSocket and refuses a connection without one', async () => {
    const service = await startService({ demo: true });
    const { url } = service;
    const token = await demoToken(url, 'ada@example.com');
    const negotiate = await fetch(`${url}/hubs/chat/negotiate?negotiateVersion=1`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}` },
    });
    const { connectionToken, availableTransports } = (await negotiate.json()) as {
      connectionToken: string;
      availableTransports: { transport: string }[];
    };
    assert.equal(availableTransports[0]!.transport, 'WebSockets');
    assert.equal((await fetch(`${url}/hubs/chat/negotiate?negotiateVersion=1`, { method: 'POST' })).status, 401);

    const wsUrl = url.replace('http', 'ws') + '/hubs/chat';
    const refused = new WebSocket(`${wsUrl}?id=${encodeURIComponent(connectionToken)}`);
    await new Promise((resolve) => refused.addEventListener('error', resolve));

    const socket = new WebSocket(
      `${wsUrl}?id=${encodeURIComponent(connectionToken)}&access_token=${encodeURIComponent(token)}`,
    );
    await new Promise((resolve, reject) => {
      socket.addEventListener('open', resolve);
      socket.addEventListener('error', reject);
    });
    const answer = new Promise<string>((resolve) => socket.addEventListener('message', (e) => resolve(String(e.data))));
    socket.send(JSON.stringify({ protocol: 'json', version: 1 }) + RS);
    assert.equal(await answer, '{}' + RS);
    socket.close();
    await service.stop();
  });

  it('pushes a message sent over REST to the room, notifies the community and relays typing', async () => {
    const service = await startService({ demo: true });
    const { url } = service;
    const adaToken = await demoToken(url, 'ada@example.com');
    const graceToken = await demoToken(url, 'grace@example.com');
    const general = await roomNamed(url, adaToken, 'analytical-engines', 'general');
    const studyGroup = await roomNamed(url, graceToken, 'analytical-engines', 'study-group');
    const ada = connect(url, () => adaToken);
    const grace = connect(url, () => graceToken);
    connections.push(ada, grace);
    await Promise.all([ada.start(), grace.start()]);
    await Promise.all([ada.invoke('JoinRoom', general), grace.invoke('JoinRoom', general)]);
    // Grace is a free member: the room for paid members is not hers to read.
    await assert.rejects(grace.invoke('JoinRoom', studyGroup), /access/);

    const received = nextEvent<{ id: string; content: string; chatRoomId: string; author: { userId: string } }>(
      grace,
      'ReceiveMessage',
    );
    const notified = nextEvent<{ roomId: string; roomName: string; authorName: string }>(grace, 'ChatRoomNotification');
    const response = await fetch(`${url}/api/community/analytical-engines/chatrooms/${general}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${adaToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: 'Pushed live' }),
    });
    assert.equal(response.status, 200);
    const { data } = (await response.json()) as { data: { id: string } };
    const message = await within(received, 5000, 'ReceiveMessage');
    assert.equal(message.id, data.id);
    assert.equal(message.content, 'Pushed live');
    assert.equal(message.chatRoomId, general);
    const notice = await within(notified, 5000, 'ChatRoomNotification');
    assert.deepEqual([notice.roomId, notice.roomName, notice.authorName], [general, 'general', 'Ada Lovelace']);

    const typing = nextEvent<{ userId: string; firstName: string }>(grace, 'UserTyping');
    await ada.invoke('SendTyping', general);
    const typer = await within(typing, 5000, 'UserTyping');
    assert.equal(typer.firstName, 'Ada');
    await Promise.all([ada.stop(), grace.stop()]);
    await service.stop();
  });

  it('delivers direct messages and inbox traffic to their participants only', async () => {
    const service = await startService({ demo: true });
    const { url } = service;
    const [adaToken, samToken, graceToken] = await Promise.all(
      ['ada@example.com', 'sam@example.com', 'grace@example.com'].map((email) => demoToken(url, email)),
    );
    const auth = (token: string) => ({ Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' });
    const conversations = (await (await fetch(`${url}/api/dm/conversations`, { headers: auth(samToken) })).json()) as {
      conversations: { id: string; conversationId: string }[];
    };
    const conversation = conversations.conversations[0]!;
    const [ada, sam, grace] = [adaToken, samToken, graceToken].map((token) => connect(url, () => token));
    connections.push(ada!, sam!, grace!);
    await Promise.all([ada!.start(), sam!.start(), grace!.start()]);
    await sam!.invoke('JoinDmConversation', conversation.id);
    await assert.rejects(grace!.invoke('JoinDmConversation', conversation.id), /access/);

    const direct = nextEvent<{ communityId: string; chatRoomId: string; content: string }>(sam!, 'ReceiveMessage');
    const sent = await fetch(`${url}/api/dm/conversations/${conversation.id}/messages`, {
      method: 'POST',
      headers: auth(adaToken),
      body: JSON.stringify({ content: 'See you Monday' }),
    });
    assert.equal(sent.status, 200);
    const message = await within(direct, 5000, 'a direct ReceiveMessage');
    assert.deepEqual(
      [message.communityId, message.chatRoomId, message.content],
      ['dm', conversation.conversationId, 'See you Monday'],
    );

    // Sam writes to the support inbox; the administrators' group hears the new count.
    const engine = (await (await fetch(`${url}/api/community/analytical-engines`)).json()) as {
      community: { id: string };
    };
    await ada!.invoke('JoinInboxAdmin', engine.community.id);
    await assert.rejects(grace!.invoke('JoinInboxAdmin', engine.community.id), /access/);
    const unread = new Promise<[string, number]>((resolve) =>
      ada!.on('InboxAdminUnreadChanged', (id: string, count: number) => resolve([id, count])),
    );
    const asked = await fetch(`${url}/api/community/analytical-engines/inbox/my-thread/messages`, {
      method: 'POST',
      headers: auth(samToken),
      body: JSON.stringify({ content: 'One more question' }),
    });
    assert.equal(asked.status, 200);
    const [community, count] = await within(unread, 5000, 'InboxAdminUnreadChanged');
    assert.equal(community, engine.community.id);
    assert.ok(count >= 1);
    await Promise.all([ada!.stop(), sam!.stop(), grace!.stop()]);
    await service.stop();
  });

  it('keeps an idle connection alive with pings at the configured interval', async () => {
    const service = await startService({ demo: true, args: ['--hub-ping-seconds', '1'] });
    const { url } = service;
    const token = await demoToken(url, 'ada@example.com');
    const negotiate = await fetch(`${url}/hubs/chat/negotiate?negotiateVersion=1`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}` },
    });
    const { connectionToken } = (await negotiate.json()) as { connectionToken: string };
    const socket = new WebSocket(
      `${url.replace('http', 'ws')}/hubs/chat?id=${encodeURIComponent(connectionToken)}&access_token=${encodeURIComponent(token)}`,
    );
    await new Promise((resolve, reject) => {
      socket.addEventListener('open', resolve);
      socket.addEventListener('error', reject);
    });
    let pings = 0;
    socket.addEventListener('message', (event) => {
      for (const record of String(event.data).split(RS)) {
        if (record && (JSON.parse(record) as { type?: number }).type === 6) pings += 1;
      }
    });
    socket.send(JSON.stringify({ protocol: 'json', version: 1 }) + RS);
    await new Promise((resolve) => setTimeout(resolve, 3500));
    assert.ok(pings >= 2, `expected at least two pings in 3.5 s, saw ${pings}`);
    socket.close();

    // The official client, told to give up after 2.5 s of silence, stays connected while idle.
    const hub = new HubConnectionBuilder()
      .withUrl(`${url}/hubs/chat`, { accessTokenFactory: () => token })
      .configureLogging(LogLevel.None)
      .build();
    hub.serverTimeoutInMilliseconds = 2500;
    hub.keepAliveIntervalInMilliseconds = 1000;
    connections.push(hub);
    await hub.start();
    await new Promise((resolve) => setTimeout(resolve, 4000));
    assert.equal(hub.state, 'Connected');
    await hub.stop();
    await service.stop();
  });

  it('reconnects after the service restarts and closes connections whose token expired', async () => {
    const service = await startService({ demo: true });
    let token = await demoToken(service.url, 'ada@example.com');
    const hub = connect(service.url, () => token);
    connections.push(hub);
    await hub.start();
    const reconnected = new Promise<void>((resolve) => hub.onreconnected(() => resolve()));
    await service.stop();

    await service.resume(['--access-token-seconds', '2']);
    token = await demoToken(service.url, 'ada@example.com');
    await reconnected;
    assert.equal(hub.state, 'Connected');

    // The new token lives two seconds; the service then ends the connection and says why.
    const dropped = new Promise<void>((resolve) => hub.onreconnecting(() => resolve()));
    await dropped;
    await hub.stop();
    await service.stop();
  });
});
