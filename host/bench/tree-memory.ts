// Memory of a process tree as it is really used. RSS summed over the host, web and network
// processes counts every shared library page once per process; PSS divides shared pages among
// whoever maps them, so it drops when another WebKit program runs beside ours. Distinct
// physical pages (each page frame of the tree counted once, read from /proc/PID/pagemap) are
// the figure that stays put from run to run. Reading page frame numbers needs root.
import { closeSync, openSync, readFileSync, readSync, readdirSync, readlinkSync } from 'node:fs';

const PAGE_KIB = 4;
const ENTRY_BYTES = 8;
const PRESENT = 1n << 63n;
const PFN_MASK = (1n << 55n) - 1n;
/** Pagemap entries read per call; bounds the buffer whatever the size of a mapping. */
const CHUNK_ENTRIES = 16_384;

export interface TreeMemory {
  /** Page frames mapped by any process of the tree, each counted once; null without root. */
  distinctKiB: number | null;
  /** Of those, frames that some process outside the tree maps too (shared libraries, mostly). */
  sharedOutsideKiB: number | null;
  pssKiB: number;
  rssKiB: number;
  processes: number;
}

function parentOf(pid: number): number | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return undefined; // The process ended while we looked.
  }
}

function allPids(): number[] {
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number);
}

/** pid and every process below it. */
export function descendants(pid: number): number[] {
  const children = new Map<number, number[]>();
  for (const child of allPids()) {
    const parent = parentOf(child);
    if (parent === undefined) continue;
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent)!.push(child);
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]!) ?? []));
  return all;
}

export function executable(pid: number): string {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return '';
  }
}

/** The first process below root (root included) that runs the given program. */
export function findProgram(root: number, program: string): number | undefined {
  return descendants(root).find((pid) => executable(pid) === program);
}

/** WebKit helper processes running on the machine outside the given trees. */
export function otherWebKitProcesses(exclude: Iterable<number>): number {
  const ours = new Set(exclude);
  return allPids().filter((pid) => !ours.has(pid) && /\/WebKit\w*Process$/.test(executable(pid))).length;
}

/** Mappings with resident pages, from smaps: the rest cannot hold a page frame. */
function residentRanges(pid: number): Array<[bigint, bigint]> {
  const ranges: Array<[bigint, bigint]> = [];
  let current: [bigint, bigint] | undefined;
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const range = /^([0-9a-f]+)-([0-9a-f]+) /.exec(line);
    if (range) {
      current = [BigInt(`0x${range[1]}`), BigInt(`0x${range[2]}`)];
    } else if (current && line.startsWith('Rss:')) {
      if (Number(line.slice(4).trim().split(' ')[0]) > 0) ranges.push(current);
      current = undefined;
    }
  }
  return ranges;
}

function rollup(pid: number): { pss: number; rss: number } {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (name: string) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0);
  return { pss: field('Pss'), rss: field('Rss') };
}

/**
 * Adds the page frames pid maps to frames (frame number → mappings within the tree). Without
 * root the kernel shows every frame number as zero; then it returns false and adds nothing.
 */
function collectFrames(pid: number, frames: Map<bigint, number>): boolean {
  const fd = openSync(`/proc/${pid}/pagemap`, 'r');
  const buffer = Buffer.alloc(CHUNK_ENTRIES * ENTRY_BYTES);
  try {
    for (const [start, end] of residentRanges(pid)) {
      for (let page = start / 4096n; page < end / 4096n; page += BigInt(CHUNK_ENTRIES)) {
        const count = Number(end / 4096n - page < CHUNK_ENTRIES ? end / 4096n - page : BigInt(CHUNK_ENTRIES));
        const read = readSync(fd, buffer, 0, count * ENTRY_BYTES, Number(page) * ENTRY_BYTES);
        for (let offset = 0; offset + ENTRY_BYTES <= read; offset += ENTRY_BYTES) {
          const entry = buffer.readBigUInt64LE(offset);
          if (!(entry & PRESENT)) continue;
          const frame = entry & PFN_MASK;
          if (frame === 0n) return false;
          frames.set(frame, (frames.get(frame) ?? 0) + 1);
        }
      }
    }
  } finally {
    closeSync(fd);
  }
  return true;
}

/** Frames that /proc/kpagecount says are mapped more often than the tree maps them. */
function sharedOutside(frames: Map<bigint, number>): number {
  const fd = openSync('/proc/kpagecount', 'r');
  const buffer = Buffer.alloc(ENTRY_BYTES);
  let shared = 0;
  try {
    for (const [frame, mappings] of frames) {
      readSync(fd, buffer, 0, ENTRY_BYTES, Number(frame) * ENTRY_BYTES);
      if (buffer.readBigUInt64LE(0) > BigInt(mappings)) shared++;
    }
  } finally {
    closeSync(fd);
  }
  return shared;
}

/** Memory of the given processes; processes that end meanwhile are left out. */
export function treeMemory(pids: number[]): TreeMemory {
  const frames = new Map<bigint, number>();
  let pssKiB = 0;
  let rssKiB = 0;
  let processes = 0;
  let readable = true;
  for (const pid of pids) {
    try {
      const { pss, rss } = rollup(pid);
      readable = collectFrames(pid, frames) && readable;
      pssKiB += pss;
      rssKiB += rss;
      processes++;
    } catch (error) {
      if ((error as NodeJS.ErrnoException).code !== 'ENOENT' && (error as NodeJS.ErrnoException).code !== 'ESRCH') {
        throw error;
      }
    }
  }
  return {
    distinctKiB: readable ? frames.size * PAGE_KIB : null,
    sharedOutsideKiB: readable ? sharedOutside(frames) * PAGE_KIB : null,
    pssKiB,
    rssKiB,
    processes,
  };
}
