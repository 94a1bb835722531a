import { InboxThread } from '../../../api/records/inbox';
import { settings } from '../../../foundation/settings/settings';
import { AdminInboxPage } from '../admin-inbox-page/admin-inbox-page';
import { C1, InboxHarness, gid, inboxMessage, inboxUrl } from './inbox-harness';

/** The administrators' page under test. */
export type AdminPage = InboxHarness<AdminInboxPage>;

/** A member with a thread, an image-less avatar colour and an unread message. */
export const ADA = { userId: gid(11), firstName: 'Ada', lastName: 'Byron', profileColor: '#ffcc00' };
/** Ada's thread: unread, written to a day and a half ago. */
export const T1: InboxThread = {
  id: gid(51),
  member: ADA,
  isReadByAdmin: false,
  lastMessageAt: new Date(Date.now() - 36 * 3_600_000).toISOString(),
  lastMessageSnippet: 'Need help',
};
/** A read thread of a member without a name, colour or message. */
export const T2: InboxThread = {
  id: gid(52),
  member: { userId: gid(12), firstName: '', lastName: '' },
  isReadByAdmin: true,
};
/** The room id of Ada's thread. */
export const ROOM1 = `inbox_${C1}_${ADA.userId}`;
export const MEMBERS_URL = `${settings.apiUrl}/community/${C1}/members`;

/** A member row of the member list. */
export const memberRow = (n: number, role: number) => ({
  id: gid(900 + n),
  userId: gid(n),
  firstName: `M${n}`,
  lastName: 'Member',
  email: `m${n}@example.com`,
  role,
});

/** The page with its thread list answered. */
export async function loaded(threads: InboxThread[] = [T1, T2], unreadCount = 1): Promise<AdminPage> {
  const page = await InboxHarness.admin(C1);
  await page.answer(page.expect(inboxUrl(C1)), { success: true, threads, totalCount: threads.length, unreadCount });
  return page;
}

/** Opens a thread of the list (T1 or T2) and answers its first page. */
export async function openThread(
  page: AdminPage,
  index: number,
  messages = [inboxMessage('m1', ADA, { chatRoomId: ROOM1 })],
): Promise<void> {
  page.root.querySelectorAll<HTMLButtonElement>('.thread')[index]!.click();
  await page.settle();
  await page.answer(page.expect(inboxUrl(C1, `/${[T1, T2][index]!.id}/messages`)), { success: true, messages });
}

/** The button matching a selector. */
export const button = (page: AdminPage, selector: string) => page.root.querySelector<HTMLButtonElement>(selector)!;
