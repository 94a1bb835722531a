import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, getJson, signInDemo } from '../support/accounts.ts';
import type { Session } from '../support/accounts.ts';
import { createFreeRoom, findCommunity, findRoom, sendJson, sidebarNames } from '../support/demo-world.ts';
import { openMemberBrowser, openRoom, sidebarRoom, sidebarRoomNames } from '../support/member-browser.ts';
import type { MemberBrowser } from '../support/member-browser.ts';
import { seriousViolations } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
// The hub's WebSocket goes straight to the address the client was built with.
const BUILT_SERVICE_PORT = 5080;
// How far a message may move while older pages are put above it.
const STEADY_PX = 3;

/** The messages of the open room whose own text (not a reply quote) contains text. */
function messageWith(page: Page, text: string): Locator {
  return page
    .getByRole('list', { name: 'Messages' })
    .getByRole('listitem')
    .filter({ has: page.locator('p.text', { hasText: text }) });
}

/** Runs one of a message's toolbar actions, which show while the pointer is on the message. */
async function messageAction(message: Locator, action: string): Promise<void> {
  await message.hover();
  await message.getByRole('toolbar', { name: 'Message actions' }).getByRole('button', { name: action }).click();
}

function composer(page: Page, room: string): Locator {
  return page.getByRole('textbox', { name: `Message #${room}` });
}

async function send(page: Page, room: string, text: string): Promise<void> {
  await composer(page, room).fill(text);
  await composer(page, room).press('Enter');
}

describe('chat rooms between members and their administration', () => {
  let serviceUrl: string;
  let clientUrl: string;
  let closeClient: () => void;
  let ada: MemberBrowser;
  let grace: MemberBrowser;
  let adaSession: Session;
  let graceSession: Session;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    serviceUrl = (
      await startService({
        port: BUILT_SERVICE_PORT,
        args: ['--seed-demo', ...accountServiceArgs(clientUrl, [clientUrl])],
      })
    ).url;
    adaSession = await signInDemo(serviceUrl, 'ada@example.com');
    graceSession = await signInDemo(serviceUrl, 'grace@example.com');
    ada = await openMemberBrowser(serviceUrl, clientUrl, 'ada@example.com');
    grace = await openMemberBrowser(serviceUrl, clientUrl, 'grace@example.com');
  });

  after(async () => {
    await ada?.context.close().catch(() => undefined);
    await grace?.context.close().catch(() => undefined);
    closeClient?.();
    await stopAll();
  });

  it('sends, replies, reacts, edits and deletes, and the other member sees each step live', async () => {
    await openRoom(ada.page, 'Analytical Engines', 'general');
    await openRoom(grace.page, 'Analytical Engines', 'general');

    await send(ada.page, 'general', 'Shall we print the Bernoulli table tonight?');
    await messageWith(ada.page, 'Bernoulli table tonight').waitFor({ timeout: 2_000 });
    const graceSees = messageWith(grace.page, 'Bernoulli table tonight');
    await graceSees.waitFor({ timeout: WAIT_MS });

    await messageAction(graceSees, 'Reply');
    await grace.page.getByText(/Replying to\s+Ada Lovelace/).waitFor();
    await send(grace.page, 'general', 'Yes, after the harbour loop');
    const reply = messageWith(ada.page, 'after the harbour loop');
    await reply.waitFor({ timeout: WAIT_MS });
    const quote = reply.locator('.reply-quote');
    assert.match((await quote.textContent()) ?? '', /Ada Lovelace\s*Shall we print the Bernoulli table/);

    const adaOwn = messageWith(ada.page, 'Bernoulli table tonight');
    await messageAction(adaOwn, 'Add reaction');
    const picker = ada.page.getByRole('dialog', { name: 'Choose a reaction' });
    const emoji = picker.getByRole('button').first();
    const chosen = (await emoji.getAttribute('aria-label'))!;
    await emoji.click();
    await graceSees.getByRole('button', { name: `${chosen} 1`, exact: true }).waitFor({ timeout: WAIT_MS });

    await messageAction(adaOwn, 'Edit');
    await ada.page.getByText('Editing message').waitFor();
    await send(ada.page, 'general', 'Shall we print the Bernoulli table on Friday?');
    const edited = messageWith(grace.page, 'Bernoulli table on Friday');
    await edited.waitFor({ timeout: WAIT_MS });
    assert.match((await edited.locator('p.text').textContent()) ?? '', /\(edited\)/);
    assert.equal(await messageWith(grace.page, 'Bernoulli table tonight').count(), 0);

    await messageAction(messageWith(ada.page, 'Bernoulli table on Friday'), 'Delete');
    const confirm = ada.page.getByRole('alertdialog', { name: 'Delete Message' });
    await confirm.getByRole('button', { name: 'Delete', exact: true }).click();
    await confirm.waitFor({ state: 'detached' });
    for (const member of [ada, grace]) {
      await messageWith(member.page, 'Bernoulli table').waitFor({ state: 'detached', timeout: WAIT_MS });
    }
    // The reply stays; only the deleted message went.
    await messageWith(ada.page, 'after the harbour loop').waitFor();
  });

  it('passes the accessibility check with messages, the reply banner and the emoji picker', async () => {
    const page = ada.page;
    await openRoom(page, 'Analytical Engines', 'general');
    await page.getByRole('list', { name: 'Messages' }).getByRole('listitem').first().waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await seriousViolations(page), [], 'the room view with messages');

    const someone = page
      .getByRole('list', { name: 'Messages' })
      .getByRole('listitem')
      .filter({ has: page.getByRole('button', { name: 'Report' }) })
      .first();
    await messageAction(someone, 'Reply');
    await page.getByRole('button', { name: 'Cancel reply' }).waitFor();
    assert.deepEqual(await seriousViolations(page), [], 'the room view with the reply banner');
    await page.getByRole('button', { name: 'Cancel reply' }).click();

    await messageAction(someone, 'Add reaction');
    await page.getByRole('dialog', { name: 'Choose a reaction' }).waitFor();
    assert.deepEqual(await seriousViolations(page), [], 'the room view with the emoji picker');
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: 'Choose a reaction' }).waitFor({ state: 'detached' });
  });

  it('loads history a page at a time as the member scrolls up, keeping the message in view still', async () => {
    const { communityId } = await findCommunity(serviceUrl, adaSession.token, 'Analytical Engines');
    const roomId = await createFreeRoom(serviceUrl, adaSession.token, communityId, 'history');
    for (let i = 1; i <= 120; i++) {
      await sendJson(serviceUrl, 'POST', `/community/${communityId}/chatrooms/${roomId}/messages`, adaSession.token, {
        content: `history ${String(i).padStart(3, '0')}`,
      });
    }

    const page = ada.page;
    const pages: { before: string | null; count: number }[] = [];
    page.on('response', async (response) => {
      const url = new URL(response.url());
      if (response.request().method() !== 'GET' || !url.pathname.endsWith(`/chatrooms/${roomId}/messages`)) return;
      const answer = (await response.json()) as { messages: unknown[] };
      pages.push({ before: url.searchParams.get('before'), count: answer.messages.length });
    });
    const olderPages = () => pages.filter((p) => p.before !== null);

    // The sidebar was loaded before the room existed.
    await page.goto(clientUrl + '/app');
    await openRoom(page, 'Analytical Engines', 'history');
    await messageWith(page, 'history 120').waitFor({ timeout: WAIT_MS });
    assert.deepEqual(
      pages.map((p) => p.count),
      [50],
      'the room opens with one page',
    );

    const pane = page.locator('app-room-view .pane');
    const messages = page.getByRole('list', { name: 'Messages' }).getByRole('listitem');
    const moves: { text: string; from: number; to: number }[] = [];
    for (const [expected, shown] of [
      [50, 100],
      [20, 120],
    ] as const) {
      const requested = olderPages().length;
      // Measured in the same task as the scroll, before the older page can arrive.
      const { text, top } = await pane.evaluate((element) => {
        element.scrollTop = 0;
        const first = element.querySelector('[role="listitem"] p.text')!;
        return { text: first.textContent!.trim(), top: first.getBoundingClientRect().top };
      });
      await page.waitForFunction(
        ([selector, count]) => document.querySelectorAll(selector).length === count,
        ['app-room-view [role="list"] > [role="listitem"]', shown] as const,
        { timeout: WAIT_MS },
      );
      await page.getByText('Loading older messages...').waitFor({ state: 'detached' });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assert.equal(olderPages().length, requested + 1, 'one request per page');
      assert.equal(olderPages().at(-1)!.count, expected);
      const after = await messageWith(page, text).locator('p.text').boundingBox();
      moves.push({ text, from: Math.round(top), to: Math.round(after!.y) });
    }
    assert.equal(await messages.count(), 120);
    assert.match((await messages.first().textContent()) ?? '', /history 001/);

    await pane.evaluate((element) => {
      element.scrollTop = 0;
      element.scrollTop = 40;
      element.scrollTop = 0;
    });
    await page.waitForTimeout(1500);
    assert.deepEqual(
      olderPages().map((p) => p.count),
      [50, 20],
      'nothing is asked for after the last page',
    );
    // Checked last, so that a jump does not hide what the paging did.
    assert.ok(
      moves.every((move) => Math.abs(move.to - move.from) <= STEADY_PX),
      `the message at the top moved when older pages were put above it: ${JSON.stringify(moves)}`,
    );
  });

  it("mentions a member picked from the list, and the mention reaches that member's bell", async () => {
    await openRoom(ada.page, 'Analytical Engines', 'general');
    await openRoom(grace.page, 'Analytical Engines', 'general');
    const input = composer(ada.page, 'general');
    await input.click();
    await input.pressSequentially('@Gr');
    const list = ada.page.locator('.mentions').filter({ hasText: 'Members' });
    await list.getByRole('option', { name: 'Grace Hopper' }).click({ timeout: WAIT_MS });
    assert.equal(await input.inputValue(), '@Grace Hopper ');
    await input.pressSequentially('the analytical notes are ready');
    await input.press('Enter');
    await messageWith(ada.page, 'the analytical notes are ready').waitFor({ timeout: WAIT_MS });

    await grace.page.getByRole('button', { name: /^Notifications(, \d+ unread)?$/ }).click();
    await grace.page
      .getByRole('dialog', { name: 'Notifications' })
      .getByRole('button', { name: /@Mentioned in #general/ })
      .filter({ hasText: 'the analytical notes are ready' })
      .waitFor({ timeout: WAIT_MS });
    await grace.page.keyboard.press('Escape');
  });

  it('locks a room limited to a paid plan for a plain member, who gets none of its messages or notifications', async () => {
    const harbour = await findCommunity(serviceUrl, adaSession.token, 'Harbour Runners');
    assert.equal(harbour.role, 0, 'Ada is a plain member of Harbour Runners');

    const page = grace.page;
    await page.goto(clientUrl + '/app/admin/chat-rooms');
    await page.getByText('UNGROUPED CHANNELS').waitFor({ timeout: WAIT_MS });
    await page.getByRole('button', { name: '+ New Chat Room' }).first().click();
    const form = page.getByRole('dialog', { name: 'Create Chat Room' });
    await form.getByLabel('Channel Name').fill('crew-only');
    await form.getByRole('radio', { name: /Paid Plans Only/ }).check();
    await form.getByRole('checkbox', { name: /Crew/ }).check();
    await form.getByRole('button', { name: 'Create Room' }).click();
    await form.waitFor({ state: 'detached', timeout: WAIT_MS });
    await page.locator('li[approomrow] .room-name', { hasText: 'crew-only' }).waitFor({ timeout: WAIT_MS });

    const rooms = await getJson<{ rooms: { id: string; name: string; isFree: boolean; planIds: string[] }[] }>(
      serviceUrl,
      `/community/${harbour.communityId}/chatrooms`,
      graceSession.token,
    );
    const crew = rooms.rooms.find((r) => r.name === 'crew-only')!;
    assert.equal(crew.isFree, false);
    assert.equal(crew.planIds.length, 1);
    // The room is listed to a member without the plan, locked: its name shows, its messages do not.
    const adaSidebar = await getJson<{ ungroupedRooms: { id: string; isLocked: boolean }[] }>(
      serviceUrl,
      `/community/${harbour.communityId}/chatrooms/sidebar`,
      adaSession.token,
    );
    assert.equal(adaSidebar.ungroupedRooms.find((r) => r.id === crew.id)?.isLocked, true);
    const closed = await fetch(`${serviceUrl}/api/community/${harbour.communityId}/chatrooms/${crew.id}/messages`, {
      headers: { Authorization: `Bearer ${adaSession.token}` },
    });
    assert.equal(closed.status, 403);

    await ada.page.goto(clientUrl + '/app');
    await openRoom(ada.page, 'Harbour Runners', 'introductions');
    await sidebarRoom(ada.page, 'crew-only').getByRole('img', { name: 'locked' }).waitFor({ timeout: WAIT_MS });
    const unreadBefore = (
      await getJson<{ unreadCount: number }>(serviceUrl, '/notifications?pageSize=50', adaSession.token)
    ).unreadCount;
    const framesBefore = ada.hubFrames.length;

    const messages = (roomId: string) => `/community/${harbour.communityId}/chatrooms/${roomId}/messages`;
    await sendJson(serviceUrl, 'POST', messages(crew.id), graceSession.token, {
      content: 'Crew split times are in the plan',
      mentionedUserIds: [adaSession.user.id],
    });
    // A message Ada may read, sent after the other, shows when the hub has delivered both.
    const general = await findRoom(serviceUrl, graceSession.token, 'Harbour Runners', 'general');
    await sendJson(serviceUrl, 'POST', messages(general.roomId), graceSession.token, {
      content: 'Everyone meets at the pier',
    });
    const deadline = Date.now() + WAIT_MS;
    while (!ada.hubFrames.slice(framesBefore).some((f) => f.includes('Everyone meets at the pier'))) {
      assert.ok(Date.now() < deadline, 'the message in #general reached Ada over the hub');
      await ada.page.waitForTimeout(100);
    }
    const frames = ada.hubFrames.slice(framesBefore).join('\n');
    assert.doesNotMatch(frames, /Crew split times|crew-only/);
    assert.ok(!frames.includes(crew.id), 'no hub event names the room');

    const unread = await getJson<{ roomStates: { roomId: string; hasUnread: boolean }[] }>(
      serviceUrl,
      `/community/${harbour.communityId}/chatrooms/unread-state`,
      adaSession.token,
    );
    assert.ok(!unread.roomStates.some((state) => state.roomId === crew.id && state.hasUnread));
    const notifications = await getJson<{ unreadCount: number; notifications: { roomId?: string | null }[] }>(
      serviceUrl,
      '/notifications?pageSize=50',
      adaSession.token,
    );
    assert.ok(!notifications.notifications.some((n) => n.roomId === crew.id));
    assert.equal(notifications.unreadCount, unreadBefore, 'the mention in the closed room raised nothing');
    await ada.page.getByRole('button', { name: /^Notifications(, \d+ unread)?$/ }).click();
    const bell = ada.page.getByRole('dialog', { name: 'Notifications' });
    await bell.getByRole('button').first().waitFor();
    assert.equal(await bell.getByText(/crew-only|Crew split times/).count(), 0);
    await ada.page.keyboard.press('Escape');
  });

  it('reorders rooms by dragging on the administration page, and members see the new order', async () => {
    const harbour = await findCommunity(serviceUrl, graceSession.token, 'Harbour Runners');
    const page = grace.page;
    await page.goto(clientUrl + '/app/admin/chat-rooms');
    const ungrouped = page.locator('section', { has: page.getByText('UNGROUPED CHANNELS') }).locator('li[approomrow]');
    await ungrouped.first().waitFor({ timeout: WAIT_MS });
    const adminOrder = () => ungrouped.locator('.room-name').allTextContents();
    const before = await adminOrder();
    assert.deepEqual(before.slice(0, 3), ['general', 'introductions', 'announcements']);

    // Drag "announcements" by its handle above "general", moving in steps as a hand does.
    const handle = ungrouped.filter({ hasText: 'announcements' }).locator('.handle');
    const from = (await handle.boundingBox())!;
    const target = (await ungrouped.first().boundingBox())!;
    const saved = page.waitForResponse(
      (r) => r.request().method() === 'PUT' && r.url().endsWith('/chatrooms/reorder'),
      { timeout: WAIT_MS },
    );
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2 - 10, { steps: 5 });
    await page.mouse.move(from.x + from.width / 2, target.y + 4, { steps: 20 });
    await page.mouse.up();
    assert.ok((await saved).ok(), 'the new order was saved');

    const expected = ['announcements', 'general', 'introductions', ...before.slice(3)];
    assert.deepEqual(await adminOrder(), expected);
    await page.reload();
    await ungrouped.first().waitFor({ timeout: WAIT_MS });
    assert.deepEqual(await adminOrder(), expected, 'the order outlives a reload');

    assert.deepEqual(await sidebarNames(serviceUrl, adaSession.token, harbour.communityId), expected);
    await ada.page.goto(clientUrl + '/app');
    await openRoom(ada.page, 'Harbour Runners', 'general');
    assert.deepEqual(await sidebarRoomNames(ada.page), expected);
  });
});
