// Sign-in to the signed-in shell in the desktop host, and what the shell costs in memory.
// Each run starts a fresh host (fresh profile, empty local storage) with a deep link to Ada's
// first community, signs in on the login page and times, in the page, from the click on the
// submit button to the first frame drawn after both the community rail and that community's
// rooms are on screen. Memory is read for the host and every process under it (the WebKit web
// and network processes) on the settled sign-in page and again with the settled shell open.
// Run under a private session bus: dbus-run-session -- node host/bench/shell-signin.ts
import { realpathSync } from 'node:fs';
import { createServer } from 'node:net';
import { once } from 'node:events';
import type { WebDriver } from 'selenium-webdriver';
import { DEMO_PASSWORD, getJson, signInDemo } from '../../e2e/support/accounts.ts';
import { desktopEnv, openDesktopHost } from '../../e2e/support/desktop.ts';
import { startDisplay } from '../../e2e/support/display.ts';
import { paths } from '../../e2e/support/paths.ts';
import { stopAll } from '../../e2e/support/processes.ts';
import { startService } from '../../e2e/support/service.ts';
import type { LocalService } from '../../e2e/support/service.ts';
import { descendants, executable, treeMemory } from './tree-memory.ts';

const RUNS = Number(process.env['BENCH_RUNS'] ?? 7);
// The client embedded in the host was built to call the local service on this port.
const SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const EMAIL = 'ada@example.com';
const SETTLE_MS = 1000;
const WAIT_MS = 30_000;
// Another test or bench may hold the port for a while; it is waited for, never taken away.
const PORT_WAIT_MS = 15 * 60_000;
const PORT_RETRY_MS = 5000;
const PAGE_SIZE = 4096;

interface Named {
  id: string;
  name: string;
}

/** What a signed-in Ada sees first: how many communities the rail lists, and the rooms to wait for. */
interface Expected {
  communityId: string;
  communities: number;
  rooms: string[];
}

interface Memory {
  pssKiB: number;
  /** Distinct physical pages of the tree, or null where the page frame numbers are hidden. */
  distinctPages: number | null;
}

interface Run {
  ms: number;
  signIn: Memory;
  shell: Memory;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function portFree(port: number): Promise<boolean> {
  const probe = createServer();
  probe.listen(port, '127.0.0.1');
  try {
    await once(probe, 'listening');
    return true;
  } catch {
    return false;
  } finally {
    probe.close();
  }
}

async function startServiceWhenPortFree(): Promise<LocalService> {
  const args = ['--seed-demo', '--fast-password-hashing', '--app-url', APP_ORIGIN, '--allowed-origin', APP_ORIGIN];
  const deadline = Date.now() + PORT_WAIT_MS;
  for (let told = false; ; told = true) {
    // The port may be taken between the probe and the start, so a failed start is retried too.
    if (await portFree(SERVICE_PORT)) {
      try {
        return await startService({ port: SERVICE_PORT, args });
      } catch (error) {
        if (Date.now() > deadline) throw error;
      }
    }
    if (Date.now() > deadline) throw new Error(`port ${SERVICE_PORT} stayed taken; the shell bench needs it`);
    if (!told) console.error(`port ${SERVICE_PORT} is taken; waiting for it to be free`);
    await sleep(PORT_RETRY_MS);
  }
}

async function expectedShell(serviceUrl: string): Promise<Expected> {
  const { token } = await signInDemo(serviceUrl, EMAIL);
  const mine = await getJson<{ communities: Named[] }>(serviceUrl, '/community/mine', token);
  const first = mine.communities[0];
  if (!first) throw new Error(`${EMAIL} has no community`);
  const sidebar = await getJson<{ ungroupedRooms: Named[] }>(
    serviceUrl,
    `/community/${first.id}/chatrooms/sidebar`,
    token,
  );
  const rooms = sidebar.ungroupedRooms.map((room) => room.name);
  if (rooms.length === 0) throw new Error(`"${first.name}" has no room outside a group to wait for`);
  return { communityId: first.id, communities: mine.communities.length, rooms };
}

/** The host the web driver launched for this run; it runs somewhere under this process. */
function hostPid(): number {
  const program = realpathSync(paths.host);
  const pids = descendants(process.pid).filter((pid) => executable(pid) === program);
  if (pids.length !== 1) throw new Error(`expected one running host, found ${pids.length}`);
  return pids[0]!;
}

function memoryOfTree(root: number): Memory {
  const memory = treeMemory(descendants(root));
  return {
    pssKiB: memory.pssKiB,
    distinctPages: memory.distinctKiB === null ? null : (memory.distinctKiB * 1024) / PAGE_SIZE,
  };
}

/**
 * Arms the page before the click: a capture-phase listener notes when the submit button is
 * clicked, and a check on every animation frame notes when the rail and the rooms are there; the
 * frame after that one is the first on which they have been drawn.
 */
const ARM_PAGE = `
  const [communities, rooms] = arguments;
  const mark = (window.__shellBench = { clicked: 0, drawn: 0 });
  document.querySelector('[data-page="login"] button[type="submit"]')
    .addEventListener('click', () => { mark.clicked ||= performance.now(); }, { capture: true });
  const ready = () => {
    const shell = document.querySelector('[data-page="app"]');
    if (!shell) return false;
    const tiles = shell.querySelectorAll('nav[aria-label="Communities"] button app-community-tile').length;
    const listed = new Set(
      [...shell.querySelectorAll('app-channel-list li.room .label')].map((label) => label.textContent.trim()),
    );
    return tiles === communities && rooms.every((room) => listed.has(room));
  };
  const check = () => {
    if (mark.clicked && ready()) requestAnimationFrame(() => { mark.drawn = performance.now(); });
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);`;

/** Polls until the answer is neither null nor undefined. */
async function waitFor<T>(driver: WebDriver, answer: () => Promise<T | null | undefined>, what: string): Promise<T> {
  return (await driver.wait(answer, WAIT_MS, what))!;
}

async function oneRun(display: string, expected: Expected): Promise<Run> {
  const driver: WebDriver = await openDesktopHost(display, desktopEnv(display), [
    `cloverhub://app/community/${expected.communityId}`,
  ]);
  try {
    // Plain locators: the web driver's package lives with the end-to-end tests, not beside this file.
    const form = await waitFor(
      driver,
      async () => (await driver.findElements({ css: '[data-page="login"] form' }))[0],
      'the login page did not show',
    );
    const host = hostPid();
    await sleep(SETTLE_MS);
    const signIn = memoryOfTree(host);

    await form.findElement({ css: 'input[name="email"]' }).sendKeys(EMAIL);
    await form.findElement({ css: 'input[name="password"]' }).sendKeys(DEMO_PASSWORD);
    await driver.executeScript(ARM_PAGE, expected.communities, expected.rooms);
    await form.findElement({ css: 'button[type="submit"]' }).click();
    const mark = await waitFor(
      driver,
      () =>
        driver.executeScript<{ clicked: number; drawn: number } | null>(
          'return window.__shellBench?.drawn ? window.__shellBench : null',
        ),
      'the shell did not show the rail and the rooms',
    );
    const url = await driver.getCurrentUrl();
    if (url !== `${APP_ORIGIN}/app/community/${expected.communityId}`) {
      throw new Error(`the shell did not follow the launch link: it shows ${url}`);
    }
    await sleep(SETTLE_MS);
    return { ms: mark.drawn - mark.clicked, signIn, shell: memoryOfTree(host) };
  } finally {
    await endSession(driver);
  }
}

/** Ends the host and the web driver that launched it, so that the next run starts from nothing. */
async function endSession(driver: WebDriver): Promise<void> {
  const drivers = descendants(process.pid).filter((pid) => executable(pid).endsWith('/WebKitWebDriver'));
  const tree = drivers.flatMap((pid) => descendants(pid));
  await driver.quit().catch(() => undefined);
  for (const pid of tree.reverse()) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Ended with the session already.
    }
  }
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const p90 = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(0.9 * values.length))]!;
const mib = (kib: number) => (kib / 1024).toFixed(1);

const { display } = await startDisplay();
const runs: Run[] = [];
try {
  const service = await startServiceWhenPortFree();
  const expected = await expectedShell(service.url);
  // A first run fills the page cache and the service's caches; it is not counted.
  await oneRun(display, expected);
  for (let i = 0; i < RUNS; i++) runs.push(await oneRun(display, expected));
} finally {
  await stopAll();
}

const ms = runs.map((run) => run.ms);
console.log(
  `sign-in to the shell drawn (${RUNS} runs): median ${median(ms).toFixed(0)} ms, p90 ${p90(ms).toFixed(0)} ms (target under 300 ms on this machine)`,
);
const signInPss = median(runs.map((run) => run.signIn.pssKiB));
const shellPss = median(runs.map((run) => run.shell.pssKiB));
console.log(
  `proportional memory of the host with WebKit children (median): sign-in page ${mib(signInPss)} MiB, shell ${mib(shellPss)} MiB (+${mib(shellPss - signInPss)} MiB)`,
);
const pages = (which: 'signIn' | 'shell') => runs.map((run) => run[which].distinctPages);
if ([...pages('signIn'), ...pages('shell')].some((count) => count === null)) {
  console.log('distinct pages: not available (needs root)');
} else {
  const signInPages = (median(pages('signIn') as number[]) * PAGE_SIZE) / 1024;
  const shellPages = (median(pages('shell') as number[]) * PAGE_SIZE) / 1024;
  console.log(
    `distinct physical pages of the host tree (median): sign-in page ${mib(signInPages)} MiB, shell ${mib(shellPages)} MiB (+${mib(shellPages - signInPages)} MiB)`,
  );
}
