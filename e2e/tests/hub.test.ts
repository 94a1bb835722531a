import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { HubConnectionBuilder, HttpTransportType, LogLevel } from '@microsoft/signalr';
import type { HubConnection } from '@microsoft/signalr';
import { paths } from '../support/paths.ts';
import { startProcess, stopAll, stopProcess, waitForOutput } from '../support/processes.ts';
import type { ChildProcess } from 'node:child_process';

// The hub as the official client sees it, against a real service with the demo world.
const RS = '\x1e';
const dataDir = mkdtempSync(join(tmpdir(), 'cloverhub-hub-'));

async function startService(port = 0, extra: string[] = []): Promise<{ url: string; child: ChildProcess }> {
  const child = startProcess(paths.service, [
    '--port', String(port), '--data-dir', dataDir, '--seed-demo', '--fast-password-hashing', ...extra,
  ]);
  const match = await waitForOutput(child, child.stdout, /listening on (http:\/\/\S+)/, 'the local service');
  return { url: match[1]!, child };
}

async function signIn(url: string, email: string): Promise<string> {
  const response = await fetch(`${url}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password: 'cloverhub-demo' }),
  });
  const body = (await response.json()) as { token: string };
  assert.ok(body.token, 'demo sign-in');
  return body.token;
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

describe('real-time hub', () => {
  const connections: HubConnection[] = [];
  after(async () => {
    await Promise.all(connections.map((c) => c.stop().catch(() => undefined)));
    await stopAll();
  });

  it('negotiates, joins the groups a member may read and refuses the others', async () => {
    const { url, child } = await startService();
    const token = await signIn(url, 'ada@example.com');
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
    const graceToken = await signIn(url, 'grace@example.com');
    const grace = connect(url, () => graceToken);
    connections.push(grace);
    await grace.start();
    assert.match(await online, /^[0-9a-f-]{36}$/);
    await grace.stop();
    await hub.stop();
    await stopProcess(child);
  });

  it('takes the token from the query of a raw WebSocket and refuses a connection without one', async () => {
    const { url, child } = await startService();
    const token = await signIn(url, 'ada@example.com');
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
    await stopProcess(child);
  });

  it('reconnects after the service restarts and closes connections whose token expired', async () => {
    const first = await startService();
    const port = Number(new URL(first.url).port);
    let token = await signIn(first.url, 'ada@example.com');
    const hub = connect(first.url, () => token);
    connections.push(hub);
    await hub.start();
    const reconnected = new Promise<void>((resolve) => hub.onreconnected(() => resolve()));
    await stopProcess(first.child);

    const second = await startService(port, ['--access-token-seconds', '2']);
    token = await signIn(second.url, 'ada@example.com');
    await reconnected;
    assert.equal(hub.state, 'Connected');

    // The new token lives two seconds; the service then ends the connection and says why.
    const dropped = new Promise<void>((resolve) => hub.onreconnecting(() => resolve()));
    await dropped;
    await hub.stop();
    await stopProcess(second.child);
  });
});
