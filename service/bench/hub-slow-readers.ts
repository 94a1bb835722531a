// Hub memory under clients that stop reading: `readers` members join one room over raw
// WebSockets and then never read again, while another member posts `messages` chat messages of
// `characters` control characters (each escaped to six bytes in the hub's JSON, so every frame is
// about six times the text). Reports the service's memory as the resident set (Rss) of
// /proc/PID/smaps_rollup: the service is one process, so these are its distinct physical pages.
// Usage: node service/bench/hub-slow-readers.ts [path/to/cloverhub-service] [readers] [messages] [characters]
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { connect } from 'node:net';
import type { Socket } from 'node:net';
import { resolve } from 'node:path';
import { createWorld, sendChatMessage } from './bench-world.ts';
import type { BenchWorld, Member } from './bench-world.ts';

const RS = '\x1e';
const service = resolve(process.argv[2] ?? 'build/service/cloverhub-service');
const readerCount = Number(process.argv[3] ?? 40);
const messageCount = Number(process.argv[4] ?? 2700);
const characterCount = Number(process.argv[5] ?? 4000);
/**
 * The service's resident memory must stay below this while the readers hold back: the service at
 * rest (about 10 MiB) plus every reader's outbound queue full to its limit (1 MiB each, see
 * hub_limits.hpp), with room to spare.
 */
const ceilingMiB = 64;
/** Messages posted at once, so that the run does not wait on one request at a time. */
const concurrentPosts = 4;
/** How long a reader that reads again waits to learn whether the service cut it off. */
const cutCheckMs = 5_000;

/** A client frame: text, final, masked as every client frame must be. */
function clientFrame(text: string): Buffer {
  const payload = Buffer.from(text);
  const header =
    payload.length < 126
      ? Buffer.from([0x81, 0x80 | payload.length])
      : Buffer.from([0x81, 0x80 | 126, payload.length >> 8, payload.length & 0xff]);
  const mask = randomBytes(4);
  const masked = Buffer.alloc(payload.length);
  for (let index = 0; index < payload.length; index += 1) masked[index] = payload[index]! ^ mask[index % 4]!;
  return Buffer.concat([header, mask, masked]);
}

/** Connects, joins the room and then stops reading; the socket stays open. */
async function slowReader(world: BenchWorld, member: Member): Promise<Socket> {
  const negotiate = await fetch(`${world.url}/hubs/chat/negotiate?negotiateVersion=1`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${member.token}` },
  });
  if (!negotiate.ok) throw new Error(`negotiation failed with ${negotiate.status}: ${await negotiate.text()}`);
  const { connectionToken } = (await negotiate.json()) as { connectionToken: string };
  const { hostname, port } = new URL(world.url);
  const socket = connect(Number(port), hostname);
  await new Promise<void>((done, fail) => {
    let seen = '';
    socket.once('error', fail);
    socket.once('connect', () => {
      socket.write(
        `GET /hubs/chat?id=${encodeURIComponent(connectionToken)}&access_token=${encodeURIComponent(member.token)} HTTP/1.1\r\n` +
          `Host: ${hostname}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
          `Sec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nSec-WebSocket-Version: 13\r\n\r\n`,
      );
    });
    socket.on('data', (chunk: Buffer) => {
      const before = seen;
      seen += chunk.toString('latin1');
      if (!before.includes('\r\n\r\n') && seen.includes('\r\n\r\n')) {
        if (!seen.startsWith('HTTP/1.1 101')) return fail(new Error(`upgrade refused: ${seen.split('\r\n')[0]}`));
        socket.write(clientFrame(JSON.stringify({ protocol: 'json', version: 1 }) + RS));
        socket.write(
          clientFrame(JSON.stringify({ type: 1, invocationId: '1', target: 'JoinRoom', arguments: [world.room] }) + RS),
        );
      }
      if (seen.includes('"invocationId":"1"')) {
        socket.removeAllListeners('data');
        socket.removeListener('error', fail);
        // From here on nothing is read: the kernel's buffers fill and then the service's writes stall.
        socket.pause();
        socket.on('error', () => {});
        done();
      }
    });
  });
  return socket;
}

/** The service's resident memory in MiB (one process, so its distinct physical pages). */
function residentMiB(pid: number): number {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const kib = Number(/^Rss:\s+(\d+) kB/m.exec(rollup)![1]);
  return kib / 1024;
}

/**
 * Memory of the machine's TCP buffers in MiB: what the stalled sockets hold in the kernel, outside
 * the service's own pages. Machine-wide, so other traffic adds to it.
 */
function tcpBuffersMiB(): number {
  const pages = Number(/^TCP:.* mem (\d+)/m.exec(readFileSync('/proc/net/sockstat', 'utf8'))![1]);
  return (pages * 4096) / (1024 * 1024);
}

/** The whole run is bounded: a hung step ends it with a failure instead of waiting forever. */
const overallTimeoutMs = 600_000;
setTimeout(() => {
  console.error('benchmark timed out');
  process.exit(1);
}, overallTimeoutMs).unref();

const world = await createWorld(service, readerCount + 1);
const readers: Socket[] = [];
try {
  const sender = world.members[readerCount]!;
  for (const member of world.members.slice(0, readerCount)) readers.push(await slowReader(world, member));
  const baseline = residentMiB(world.pid);
  let peak = baseline;
  let kernelPeak = tcpBuffersMiB();
  // Control characters other than white space, which is trimmed from messages.
  const content = Array.from({ length: characterCount }, (_, index) => String.fromCharCode(1 + (index % 8))).join('');
  let next = 0;
  const started = performance.now();
  const poster = async () => {
    while (next < messageCount) {
      next += 1;
      await sendChatMessage(world, sender, content);
      if (next % 100 === 0) {
        peak = Math.max(peak, residentMiB(world.pid));
        kernelPeak = Math.max(kernelPeak, tcpBuffersMiB());
      }
    }
  };
  await Promise.all(Array.from({ length: concurrentPosts }, poster));
  const seconds = (performance.now() - started) / 1000;
  const after = residentMiB(world.pid);
  peak = Math.max(peak, after);
  const kernelAfter = tcpBuffersMiB();
  kernelPeak = Math.max(kernelPeak, kernelAfter);

  // A reader that reads again learns whether the service has cut it off or still holds its backlog.
  const cut = await Promise.all(
    readers.map(
      (socket) =>
        new Promise<boolean>((done) => {
          const timer = setTimeout(() => done(false), cutCheckMs);
          socket.once('close', () => {
            clearTimeout(timer);
            done(true);
          });
          socket.on('data', () => {});
          socket.resume();
        }),
    ),
  );
  console.log(
    `hub slow readers: ${readerCount} readers that stop reading, ${messageCount} messages of ${characterCount} ` +
      `control characters in ${seconds.toFixed(1)} s; service Rss (smaps_rollup, one process) ` +
      `${baseline.toFixed(1)} MiB before, peak ${peak.toFixed(1)} MiB, ${after.toFixed(1)} MiB after; ` +
      `TCP buffers (machine-wide) peak ${kernelPeak.toFixed(1)} MiB, ${kernelAfter.toFixed(1)} MiB after; ` +
      `${cut.filter(Boolean).length}/${readerCount} readers cut off ` +
      `(ceiling ${ceilingMiB} MiB: ${peak < ceilingMiB ? 'met' : 'NOT met'})`,
  );
} finally {
  for (const socket of readers) socket.destroy();
  world.stop();
}
