// Start-up benchmark: time from process start to the first paint of the client's first page,
// and the resident memory of the program with its WebKit child processes, for the desktop
// host and for a bare web-view window that loads the same client build from disk.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { once } from 'node:events';

const [hostPath, barePath, clientDir] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_RUNS ?? 7);
const SETTLE_MS = 1000;
const PAINT_TIMEOUT_MS = 30_000;

function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (chunk) => resolve({ xvfb, display: `:${chunk.toString().trim()}` }));
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited (${code})`)));
  });
}

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // The process ended while we looked.
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function residentKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const match = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m);
      total += match ? Number(match[1]) : 0;
    } catch {
      // Gone already.
    }
  }
  return total;
}

async function measure(command, args, display) {
  const start = performance.now();
  const child = spawn(command, args, {
    env: { ...process.env, DISPLAY: display, CLOVERHUB_PAINT_PROBE: '1' },
    stdio: ['ignore', 'pipe', 'ignore'],
    detached: true,
  });
  const painted = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${command} did not paint`)), PAINT_TIMEOUT_MS);
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('first-paint')) {
        clearTimeout(timer);
        resolve(performance.now() - start);
      }
    });
    child.once('exit', (code) => reject(new Error(`${command} exited (${code}) before painting`)));
  });
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const memory = residentKiB(descendants(child.pid));
  const exited = once(child, 'exit');
  process.kill(-child.pid, 'SIGKILL');
  await exited;
  return { ms: painted, kib: memory };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { xvfb, display } = await startDisplay();
const programs = {
  host: [hostPath, []],
  bare: [barePath, [clientDir]],
};
const results = { host: [], bare: [] };
try {
  // A warm-up of each fills the page cache so that the first measured run is not an outlier.
  for (const [command, args] of Object.values(programs)) await measure(command, args, display);
  for (let run = 0; run < RUNS; run++) {
    const order = run % 2 ? ['bare', 'host'] : ['host', 'bare'];
    for (const name of order) results[name].push(await measure(...programs[name], display));
  }
} finally {
  xvfb.kill();
}

const row = (name) => {
  const ms = median(results[name].map((r) => r.ms));
  const mib = median(results[name].map((r) => r.kib)) / 1024;
  return { ms, mib };
};
const host = row('host');
const bare = row('bare');
console.log(
  `start-up to the first page painted and interactive (median of ${RUNS}):  host ${host.ms.toFixed(0)} ms   bare ${bare.ms.toFixed(0)} ms   ratio ${(host.ms / bare.ms).toFixed(2)} (target <= 1.25)`,
);
console.log(
  `resident memory with WebKit children:      host ${host.mib.toFixed(1)} MiB  bare ${bare.mib.toFixed(1)} MiB  ratio ${(host.mib / bare.mib).toFixed(2)} (target <= 1.15)`,
);
