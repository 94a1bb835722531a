import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, lstatSync, readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** The host's source folder, where the packaging scripts and the installed files come from. */
export const hostSource = resolve(fileURLToPath(import.meta.url), '../../../host');

/** Packs an executable into a release archive as a release does; returns the archive's path. */
export async function makeArchive(executable: string, version: string, outDir: string, extras: string[] = []) {
  const { stdout } = await run(join(hostSource, 'packaging/make-archive.sh'), [
    '--executable',
    executable,
    '--version',
    version,
    '--out',
    outDir,
    ...extras.flatMap((extra) => ['--extra', extra]),
  ]);
  return stdout.trim();
}

/** Unpacks an archive into a folder and returns the path of the one folder it holds. */
export async function unpack(archive: string, into: string): Promise<string> {
  await run('tar', ['-xzf', archive, '-C', into]);
  const [folder, ...others] = readdirSync(into);
  if (!folder || others.length) throw new Error(`${archive} does not hold exactly one folder`);
  return join(into, folder);
}

/** The environment of a user whose home is the given folder, and nothing of the test runner's. */
export function userEnv(home: string, extra: NodeJS.ProcessEnv = {}): NodeJS.ProcessEnv {
  return { PATH: process.env['PATH'], HOME: home, LANG: 'C.UTF-8', ...extra };
}

/** Runs one of the release folder's scripts; resolves with its exit code and output, never rejects. */
export async function runScript(
  script: string,
  env: NodeJS.ProcessEnv,
  shellPrefix = '',
): Promise<{ code: number; stdout: string; stderr: string }> {
  try {
    const { stdout, stderr } = await run('bash', ['-c', `${shellPrefix} exec bash "$0"`, script], { env });
    return { code: 0, stdout, stderr };
  } catch (error) {
    const failure = error as { code?: number; stdout?: string; stderr?: string };
    return { code: failure.code ?? -1, stdout: failure.stdout ?? '', stderr: failure.stderr ?? '' };
  }
}

/**
 * Every entry under a folder: "dir", "link -> target", or the file's mode and content digest.
 * Two equal snapshots mean nothing was added, removed, relinked or rewritten.
 */
export function snapshot(root: string): Record<string, string> {
  const entries: Record<string, string> = {};
  const walk = (dir: string, prefix: string) => {
    for (const name of readdirSync(dir).sort()) {
      const path = join(dir, name);
      const key = prefix + name;
      const info = lstatSync(path);
      if (info.isSymbolicLink()) entries[key] = `link -> ${readlinkSync(path)}`;
      else if (info.isDirectory()) {
        entries[key] = 'dir';
        walk(path, `${key}/`);
      } else {
        const digest = createHash('sha256').update(readFileSync(path)).digest('hex').slice(0, 16);
        entries[key] = `${(info.mode & 0o777).toString(8)} ${digest}`;
      }
    }
  };
  walk(root, '');
  return entries;
}

/** The version the build under test was configured with (the project's unless set otherwise). */
export function builtVersion(buildDir: string): string {
  const cache = readFileSync(join(buildDir, 'CMakeCache.txt'), 'utf8');
  const configured = /^CLOVERHUB_VERSION:STRING=(.+)$/m.exec(cache)?.[1];
  const project = /^CMAKE_PROJECT_VERSION:STATIC=(.+)$/m.exec(cache)?.[1];
  const version = configured ?? project;
  if (!version) throw new Error(`no version in ${buildDir}/CMakeCache.txt`);
  return version;
}

/**
 * Ends every process that runs the given executable (a program that the desktop or a restart
 * started, and that no test holds a handle of), waits until they are gone and says how many.
 */
export async function endProcessesOf(executable: string): Promise<number> {
  const pids = processesOf(executable);
  for (const pid of pids) process.kill(pid, 'SIGTERM');
  const deadline = Date.now() + 10_000;
  while (pids.some((pid) => existsSync(`/proc/${pid}`)) && Date.now() < deadline) {
    await new Promise((wake) => setTimeout(wake, 100));
  }
  return pids.length;
}

/** The processes that run the given executable. */
export function processesOf(executable: string): number[] {
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === executable;
      } catch {
        return false;
      }
    })
    .map(Number);
}
