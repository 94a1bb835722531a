// Shared set-up of the hub benchmarks: a throw-away service with one community, one room and
// as many signed-up members as a benchmark needs.
import { spawn } from 'node:child_process';
import type { ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** Longest wait for the service to print its address. */
const startTimeoutMs = 10_000;
/** Accounts are created this many at a time so the one-threaded service is not flooded. */
const signUpBatch = 20;

export interface Member {
  id: string;
  token: string;
}

export interface BenchWorld {
  url: string;
  community: string;
  room: string;
  owner: Member;
  members: Member[];
  /** Process id of the service, for benchmarks that read its memory. */
  pid: number;
  stop: () => void;
}

async function json<T>(url: string, init: RequestInit, what: string): Promise<T> {
  const response = await fetch(url, init);
  if (!response.ok) throw new Error(`${what} failed with ${response.status}: ${await response.text()}`);
  return (await response.json()) as T;
}

function post(token: string | undefined, body: unknown): RequestInit {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  return { method: 'POST', headers, body: JSON.stringify(body) };
}

async function signUp(url: string, index: number): Promise<Member> {
  const body = await json<{ token: string; user: { id: string } }>(
    `${url}/api/auth/register`,
    post(undefined, {
      email: `bench${index}@example.com`,
      password: 'bench-password',
      firstName: `Bench${index}`,
      lastName: 'Member',
      themePreference: 'dark',
    }),
    'sign-up',
  );
  return { id: body.user.id, token: body.token };
}

function waitForAddress(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('the service did not start')), startTimeoutMs);
    child.stdout!.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      const match = /listening on (http:\/\/\S+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]!);
      }
    });
    child.once('exit', () => reject(new Error('the service exited during start-up')));
  });
}

export interface LaunchedService {
  url: string;
  /** The service's process id, for memory readings. */
  pid: number;
  stop: () => void;
}

/** Starts the service binary with the given options on a throw-away data folder. */
export async function launchService(service: string, options: string[]): Promise<LaunchedService> {
  const dataDir = mkdtempSync(join(tmpdir(), 'cloverhub-bench-'));
  const child = spawn(service, ['--port', '0', '--data-dir', dataDir, ...options], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const stop = () => {
    child.kill('SIGTERM');
    rmSync(dataDir, { recursive: true, force: true });
  };
  // However the benchmark ends, the service it started ends with it.
  process.once('exit', stop);
  try {
    return { url: await waitForAddress(child), pid: child.pid!, stop };
  } catch (error) {
    stop();
    throw error;
  }
}

/** Starts the service binary and fills it with a community whose `memberCount` members all joined one room. */
export async function createWorld(service: string, memberCount: number): Promise<BenchWorld> {
  const { url, pid, stop } = await launchService(service, ['--fast-password-hashing']);
  try {
    const owner = await signUp(url, 0);
    const { community } = await json<{ community: { id: string } }>(
      `${url}/api/community`,
      post(owner.token, { name: 'Bench Club', description: 'x'.repeat(120), category: 'Technology' }),
      'community creation',
    );
    await json(`${url}/api/community/${community.id}/chatrooms`, post(owner.token, { name: 'bench' }), 'room creation');
    const sidebar = await json<{ ungroupedRooms: { id: string }[] }>(
      `${url}/api/community/${community.id}/chatrooms/sidebar`,
      { headers: { Authorization: `Bearer ${owner.token}` } },
      'room list',
    );
    const members: Member[] = [];
    for (let first = 1; first <= memberCount; first += signUpBatch) {
      const batch = [];
      for (let index = first; index < Math.min(first + signUpBatch, memberCount + 1); index += 1) {
        batch.push(
          signUp(url, index).then(async (member) => {
            await json(`${url}/api/community/${community.id}/join`, post(member.token, {}), 'join');
            return member;
          }),
        );
      }
      members.push(...(await Promise.all(batch)));
    }
    return { url, community: community.id, room: sidebar.ungroupedRooms[0]!.id, owner, members, pid, stop };
  } catch (error) {
    stop();
    throw error;
  }
}

/** Returns the value below which the given fraction of the sorted samples lie. */
export function percentile(sorted: number[], fraction: number): number {
  if (sorted.length === 0) return Number.NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)]!;
}

/** Sends a chat message over REST as the given member. */
export async function sendChatMessage(world: BenchWorld, from: Member, content: string): Promise<void> {
  await json(
    `${world.url}/api/community/${world.community}/chatrooms/${world.room}/messages`,
    post(from.token, { content }),
    'sendChatMessage',
  );
}
