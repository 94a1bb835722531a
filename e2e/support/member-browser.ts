import type { BrowserContext, Locator, Page } from 'playwright-core';
import { openBrowser } from './browser.ts';
import { DEMO_PASSWORD } from './accounts.ts';

const WAIT_MS = 15_000;

/** A demo member signed in through the sign-in page of a browser of their own. */
export interface MemberBrowser {
  readonly email: string;
  readonly context: BrowserContext;
  readonly page: Page;
  /** Every text frame the member's hub connections received, in order. */
  readonly hubFrames: string[];
}

/**
 * Opens a browser for one member and signs in as a user would. Each member gets a separate
 * browser, so sessions, storage and hub connections do not mix.
 */
export async function openMemberBrowser(
  serviceUrl: string,
  clientUrl: string,
  email: string,
  password = DEMO_PASSWORD,
): Promise<MemberBrowser> {
  const { context, page } = await openBrowser(serviceUrl);
  let hubOpened = false;
  const hubFrames: string[] = [];
  page.on('websocket', (socket) => {
    if (!socket.url().includes('/hubs/chat')) return;
    hubOpened = true;
    socket.on('framereceived', (frame) => {
      if (typeof frame.payload === 'string') hubFrames.push(frame.payload);
    });
  });
  await page.goto(clientUrl + '/login');
  await page.locator('[data-page="login"] input[name="email"]').fill(email);
  await page.locator('input[name="password"]').fill(password);
  await page.getByRole('button', { name: 'Log In' }).click();
  await page.waitForURL(`${clientUrl}/app`, { timeout: WAIT_MS });
  // Live events sent before the hub is connected would be missed.
  for (let i = 0; i < 100 && !hubOpened; i++) await page.waitForTimeout(100);
  if (!hubOpened) throw new Error(`${email} never connected to the hub`);
  return { email, context, page, hubFrames };
}

/** The sidebar's button of a room; the room's notification switch is named after it too. */
export function sidebarRoom(page: Page, room: string): Locator {
  return page
    .getByRole('navigation', { name: 'Sidebar' })
    .getByRole('button', { name: new RegExp(`^${room}( locked)?( \\(unread\\))?$`) });
}

/** Opens a community from the rail, then one of its rooms from the sidebar. */
export async function openRoom(page: Page, community: string, room: string): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Communities' })
    .getByRole('button', { name: new RegExp(community) })
    .click();
  // The rail widens over the sidebar while the pointer rests on it.
  await page.mouse.move(700, 400);
  await sidebarRoom(page, room).click({ timeout: WAIT_MS });
  await page.getByRole('heading', { name: room, exact: true }).waitFor({ timeout: WAIT_MS });
}

/** The names of the rooms in the sidebar, top to bottom. */
export async function sidebarRoomNames(page: Page): Promise<string[]> {
  return page
    .getByRole('navigation', { name: 'Sidebar' })
    .locator('li.room .label')
    .allTextContents()
    .then((names) => names.map((name) => name.trim()));
}
