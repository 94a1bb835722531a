// Shared set-up of the REST load benchmarks: a throw-away service with the demo world and the
// default (slow) password hashing, signed in as Ada, and a wrk runner that reads its summary.
import { execFile } from 'node:child_process';
import { launchService } from './bench-world.ts';

export const demoEmail = 'ada@example.com';
export const demoPassword = 'cloverhub-demo';

export interface DemoService {
  url: string;
  token: string;
  /** Analytical Engines, which Ada owns. */
  community: string;
  /** Its #general room. */
  room: string;
  stop: () => void;
}

interface Room {
  id: string;
  name: string;
}

async function json<T>(url: string, init: RequestInit = {}): Promise<T> {
  const response = await fetch(url, init);
  if (!response.ok) throw new Error(`${url} answered ${response.status}: ${await response.text()}`);
  return (await response.json()) as T;
}

/** Starts the service binary on a fresh demo world and signs in as its owner. */
export async function startDemoService(service: string): Promise<DemoService> {
  const { url, stop } = await launchService(service, ['--seed-demo']);
  try {
    const { token } = await json<{ token: string }>(`${url}/api/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ email: demoEmail, password: demoPassword }),
    });
    const auth = { headers: { Authorization: `Bearer ${token}` } };
    const { communities } = await json<{ communities: { id: string; name: string }[] }>(
      `${url}/api/community/mine`,
      auth,
    );
    const community = communities.find((each) => each.name === 'Analytical Engines')!.id;
    const sidebar = await json<{ ungroupedRooms: Room[]; groups: { rooms: Room[] }[] }>(
      `${url}/api/community/${community}/chatrooms/sidebar`,
      auth,
    );
    const rooms = [...sidebar.ungroupedRooms, ...sidebar.groups.flatMap((group) => group.rooms)];
    const room = rooms.find((each) => each.name === 'general')!.id;
    return { url, token, community, room, stop };
  } catch (error) {
    stop();
    throw error;
  }
}

export interface WrkSummary {
  requestsPerSecond: number;
  p50Ms: number;
  p99Ms: number;
  /** wrk's lines about non-2xx answers and socket errors; empty when every request succeeded. */
  failures: string[];
}

const unitMs: Record<string, number> = { us: 0.001, ms: 1, s: 1000, m: 60_000 };

function durationMs(text: string): number {
  const match = /^([\d.]+)(us|ms|s|m)$/.exec(text);
  if (!match) throw new Error(`unreadable wrk duration ${text}`);
  return Number(match[1]) * unitMs[match[2]!]!;
}

/** Runs wrk with --latency and the given arguments and reads its summary. */
export function runWrk(args: string[]): Promise<WrkSummary> {
  return new Promise((resolve, reject) => {
    execFile('wrk', ['--latency', ...args], { maxBuffer: 1 << 20 }, (error, stdout, stderr) => {
      if (error) {
        reject(new Error(`wrk failed: ${stderr || error.message}`));
        return;
      }
      const percentile = (label: string) => {
        const match = new RegExp(`^\\s+${label}%\\s+(\\S+)`, 'm').exec(stdout);
        if (!match) throw new Error(`wrk printed no ${label}% latency:\n${stdout}`);
        return durationMs(match[1]!);
      };
      const rate = /^Requests\/sec:\s+([\d.]+)/m.exec(stdout);
      resolve({
        requestsPerSecond: Number(rate?.[1] ?? Number.NaN),
        p50Ms: percentile('50'),
        p99Ms: percentile('99'),
        failures: stdout
          .split('\n')
          .filter((line) => /Non-2xx|Socket errors/.test(line))
          .map((line) => line.trim()),
      });
    });
  });
}

/** Formats milliseconds for a report line. */
export function ms(value: number): string {
  return `${value < 10 ? value.toFixed(2) : value.toFixed(0)} ms`;
}
