// Soak: Ada signed in to the desktop host with the "general" room of Analytical Engines open,
// while Sam writes a message there every second over the API, with one service restart half
// way. Every minute it reads the distinct physical pages of the host's tree, the web process's
// anonymous memory (where the JavaScript heap lives: WebKit shows the page no heap figure) and
// how many messages the room view holds. Growth is measured against minute five, after which
// the page should hold steady (target under 10 %).
// It runs itself again inside a network namespace of its own, so that port 5080 is its own;
// the X server stays outside, since one inside could take a display number already in use
// (their abstract sockets are per namespace) and would remove that display's socket file when
// it ends. Usage: node host/bench/soak.ts (as root).
// SOAK_MINUTES sets the length (default 30, or 4 with BENCH_SHORT=1).
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFileSync, realpathSync } from 'node:fs';
import { loadavg } from 'node:os';
import { createInterface } from 'node:readline';
import type { WebDriver } from 'selenium-webdriver';
import { signInDemo, DEMO_PASSWORD } from '../../e2e/support/accounts.ts';
import { findRoom, sendJson } from '../../e2e/support/demo-world.ts';
import { desktopEnv, openDesktopHost } from '../../e2e/support/desktop.ts';
import { startDisplay } from '../../e2e/support/display.ts';
import { paths } from '../../e2e/support/paths.ts';
import { stopAll } from '../../e2e/support/processes.ts';
import { startService } from '../../e2e/support/service.ts';
import { descendants, executable, treeMemory } from './tree-memory.ts';

const MINUTES = Number(process.env['SOAK_MINUTES'] ?? (process.env['BENCH_SHORT'] ? 4 : 30));
// The client embedded in the host was built to call the local service on this port.
const SERVICE_PORT = 5080;
const APP_ORIGIN = 'cloverhub-app://localhost';
const COMMUNITY = 'Analytical Engines';
const ROOM = 'general';
const MESSAGE_INTERVAL_MS = 1000;
const SAMPLE_INTERVAL_MS = 60_000;
/** The minute from which the page is expected to hold steady. */
const BASELINE_MINUTE = 5;
const WAIT_MS = 30_000;

interface Sample {
  minute: number;
  distinctKiB: number;
  webAnonKiB: number;
  messages: number;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const mib = (kib: number) => (kib / 1024).toFixed(1);

function anonymousKiB(pid: number): number {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(/^Anonymous:\s+(\d+) kB/m.exec(text)?.[1] ?? 0);
}

async function openRoomSignedIn(driver: WebDriver, communityId: string): Promise<void> {
  const form = await driver.wait(
    async () => (await driver.findElements({ css: '[data-page="login"] form' }))[0],
    WAIT_MS,
    'the login page did not show',
  );
  await form.findElement({ css: 'input[name="email"]' }).sendKeys('ada@example.com');
  await form.findElement({ css: 'input[name="password"]' }).sendKeys(DEMO_PASSWORD);
  await form.findElement({ css: 'button[type="submit"]' }).click();
  const opened = await driver.wait(
    () =>
      driver.executeScript<boolean>(
        `const label = [...document.querySelectorAll('nav[aria-label="Sidebar"] li.room .label')]
           .find((node) => node.textContent.trim() === arguments[0]);
         if (!label) return false;
         label.closest('li.room').querySelector('button').click();
         return true;`,
        ROOM,
      ),
    WAIT_MS,
    `the sidebar of ${COMMUNITY} did not list "${ROOM}"`,
  );
  if (!opened) throw new Error(`could not open "${ROOM}"`);
  const url = await driver.getCurrentUrl();
  if (!url.startsWith(`${APP_ORIGIN}/app/community/${communityId}`)) throw new Error(`the room is not open: ${url}`);
}

if (!process.env['SOAK_DISPLAY']) {
  const { display } = await startDisplay();
  try {
    const inner = spawn(
      'unshare',
      [
        '-n',
        'sh',
        '-c',
        'ip link set lo up && exec dbus-run-session -- "$@"',
        'sh',
        process.execPath,
        import.meta.filename,
      ],
      { env: { ...process.env, SOAK_DISPLAY: display }, stdio: ['ignore', 'inherit', 'pipe'] },
    );
    // The private bus's own chatter says nothing about the soak.
    createInterface({ input: inner.stderr }).on('line', (line) => {
      if (!/^dbus-daemon\[|SpiRegistry|^\[session uid/.test(line)) process.stderr.write(line + '\n');
    });
    const [code] = await once(inner, 'exit');
    process.exitCode = code ?? 1;
  } finally {
    await stopAll();
  }
  process.exit();
}
const display = process.env['SOAK_DISPLAY'];
const samples: Sample[] = [];
let sent = 0;
let refused = 0;
try {
  const service = await startService({
    port: SERVICE_PORT,
    args: ['--seed-demo', '--fast-password-hashing', '--app-url', APP_ORIGIN, '--allowed-origin', APP_ORIGIN],
  });
  const sam = await signInDemo(service.url, 'sam@example.com');
  const { communityId, roomId } = await findRoom(service.url, sam.token, COMMUNITY, ROOM);
  const driver = await openDesktopHost(display, desktopEnv(display), [`cloverhub://app/community/${communityId}`]);
  const program = realpathSync(paths.host);
  const host = descendants(process.pid).find((pid) => executable(pid) === program);
  if (host === undefined) throw new Error('the host is not running');
  await openRoomSignedIn(driver, communityId);

  const started = Date.now();
  const end = started + MINUTES * 60_000;
  let restarted = false;
  // Sam's messages run on their own; a refused one (the service restarting) is counted, not fatal.
  const writer = (async () => {
    for (let next = Date.now(); Date.now() < end; next += MESSAGE_INTERVAL_MS) {
      try {
        await sendJson(service.url, 'POST', `/community/${communityId}/chatrooms/${roomId}/messages`, sam.token, {
          content: `soak message ${sent + refused + 1}`,
        });
        sent++;
      } catch {
        refused++;
      }
      await sleep(Math.max(0, next + MESSAGE_INTERVAL_MS - Date.now()));
    }
  })();
  for (let minute = 1; minute <= MINUTES; minute++) {
    await sleep(Math.max(0, started + minute * SAMPLE_INTERVAL_MS - Date.now()));
    if (!restarted && minute >= MINUTES / 2) {
      restarted = true;
      await service.stop();
      await service.resume();
    }
    const tree = descendants(host);
    const web = tree.find((pid) => executable(pid).endsWith('/WebKitWebProcess'));
    const memory = treeMemory(tree);
    if (memory.distinctKiB === null) throw new Error('page frame numbers are hidden: run the soak as root');
    const messages = await driver.executeScript<number>('return document.querySelectorAll("app-message-item").length');
    samples.push({
      minute,
      distinctKiB: memory.distinctKiB,
      webAnonKiB: web === undefined ? 0 : anonymousKiB(web),
      messages,
    });
    const last = samples.at(-1)!;
    console.log(
      `  minute ${String(minute).padStart(2)}: distinct ${mib(last.distinctKiB)} MiB, web process anonymous ${mib(last.webAnonKiB)} MiB, ${last.messages} messages shown${minute === Math.ceil(MINUTES / 2) ? ' (service restarted)' : ''}`,
    );
  }
  await writer;
  await driver.quit().catch(() => undefined);
} finally {
  await stopAll();
}

const baseline = samples.find((sample) => sample.minute === Math.min(BASELINE_MINUTE, samples.length));
const last = samples.at(-1);
if (baseline && last) {
  const growth = (field: 'distinctKiB' | 'webAnonKiB') => ((last[field] / baseline[field] - 1) * 100).toFixed(1);
  console.log(
    `soak of ${MINUTES} min (${sent} messages, ${refused} refused around the restart; load ${loadavg()[0]!.toFixed(1)}): ` +
      `growth since minute ${baseline.minute}: distinct ${growth('distinctKiB')} %, web process anonymous ${growth('webAnonKiB')} % (target under 10 %)`,
  );
}
