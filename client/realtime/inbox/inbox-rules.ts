import { MessageAuthor } from '../../api/records/chat';
import { Community, CommunitySettingsRequest } from '../../api/records/community';
import { InboxMessage } from '../../api/records/inbox';
import { MemberRow } from '../../api/records/member';

/** What members see as the inbox's name when the community has given it none. */
export const DEFAULT_INBOX_LABEL = 'Contact Creator';

/** Roles from this one up are the community's administrators, who answer rather than ask. */
const ADMIN_ROLE = 2;
const OWNER_ROLE = 3;

/** The room id the service files a member's thread under: "inbox_" + community + "_" + member. */
export function inboxRoomId(communityId: string, memberUserId: string): string {
  return `inbox_${communityId}_${memberUserId}`;
}

/** A person's first and last name, or "Unknown" without either. */
export function personName(person: Partial<Pick<MessageAuthor, 'firstName' | 'lastName'>> | null | undefined): string {
  return `${person?.firstName ?? ''} ${person?.lastName ?? ''}`.trim() || 'Unknown';
}

/** The badge beside an administrator's name: "Owner", "Admin", or none. */
export function roleBadge(role: number | null | undefined): 'Owner' | 'Admin' | null {
  if (role === OWNER_ROLE) return 'Owner';
  if (role === ADMIN_ROLE) return 'Admin';
  return null;
}

/** A community's inbox is on unless it was switched off. */
export function inboxEnabled(community: Pick<Community, 'supportInboxEnabled'> | null | undefined): boolean {
  return community?.supportInboxEnabled !== false;
}

/** The list with `message` at its end, or the same list when the message is already in it. */
export function withMessage(list: readonly InboxMessage[], message: InboxMessage): readonly InboxMessage[] {
  return list.some((shown) => shown.id === message.id) ? list : [...list, message];
}

/** An older page put in front of the list; messages already shown are not repeated. */
export function withOlder(list: readonly InboxMessage[], older: readonly InboxMessage[]): readonly InboxMessage[] {
  const shown = new Set(list.map((message) => message.id));
  return [...older.filter((message) => !shown.has(message.id)), ...list];
}

/** A live inbox event as a page sees it. */
export type LiveInboxEvent =
  | { readonly kind: 'message'; readonly message: InboxMessage }
  | { readonly kind: 'broadcast'; readonly message: InboxMessage };

/**
 * Whether the member's page shows a live message: another person's message in the member's own
 * thread of this community, or any broadcast of this community (an administrator's own
 * broadcast reaches the thread it went to as well).
 */
export function memberSees(event: LiveInboxEvent, communityId: string, userId: string): boolean {
  const { message } = event;
  if (event.kind === 'broadcast') return message.communityId === communityId;
  return message.author?.userId !== userId && message.chatRoomId === inboxRoomId(communityId, userId);
}

/** Whether the administrators' page adds a live message to the open thread: another person's, in that thread. */
export function adminSees(
  message: InboxMessage,
  communityId: string,
  openMemberId: string | null | undefined,
  userId: string,
): boolean {
  if (!openMemberId || message.author?.userId === userId) return false;
  return message.chatRoomId === inboxRoomId(communityId, openMemberId);
}

/** An unread count after one thread was read; it never goes below zero. */
export function lowered(count: number): number {
  return Math.max(0, count - 1);
}

/**
 * The settings a change of the inbox sends: the community's name, description, colour and
 * category as it has them, so that the service keeps them, and the inbox's two fields. A label
 * emptied by the administrator goes as "", which clears it; a field the community lacks is left
 * out, which the service keeps as it is.
 */
export function inboxSettingsBody(community: Community, enabled: boolean, label: string): CommunitySettingsRequest {
  const kept = (['name', 'description', 'bannerColor', 'category'] as const).flatMap((field) => {
    const value = community[field];
    return typeof value === 'string' ? [[field, value] as const] : [];
  });
  return {
    ...(Object.fromEntries(kept) as Pick<CommunitySettingsRequest, 'name' | 'description'>),
    supportInboxEnabled: enabled,
    supportInboxLabel: label.trim(),
  };
}

/** A member found by the administrators' searches. */
export interface InboxMember {
  readonly userId: string;
  readonly firstName: string;
  readonly lastName: string;
  readonly email: string;
  readonly profileImageUrl: string | null;
  readonly profileColor: string | null;
  readonly role: number;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** A member row of the member list as the inbox reads it; null for a row without a user. */
export function toInboxMember(row: MemberRow): InboxMember | null {
  const userId = text(row['userId']);
  if (!userId) return null;
  return {
    userId,
    firstName: text(row['firstName']),
    lastName: text(row['lastName']),
    email: text(row['email']),
    profileImageUrl: text(row['profileImageUrl']) || null,
    profileColor: text(row['profileColor']) || null,
    role: typeof row.role === 'number' ? row.role : 0,
  };
}

/** The members an administrator may write to: not administrators themselves, nor chosen already. */
export function writableMembers(
  rows: readonly MemberRow[],
  chosen: ReadonlySet<string> = new Set(),
): readonly InboxMember[] {
  return rows.flatMap((row) => {
    const member = toInboxMember(row);
    return member && member.role < ADMIN_ROLE && !chosen.has(member.userId) ? [member] : [];
  });
}

/**
 * The administrators' unread count once a thread they opened was marked read. The service
 * announces the new count as it marks the thread; when that announcement came first, the count
 * is exact already and lowering it again would count the thread twice.
 */
export function countAfterRead(count: number, announcedMeanwhile: boolean): number {
  return announcedMeanwhile ? count : lowered(count);
}
